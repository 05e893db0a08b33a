// HTTP/1.1 framing of the host's servers: request head parsing, percent-decoding, responses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace garolan::wifi {

struct Request {
  std::string method; // upper-cased
  std::string path;   // percent-decoded
  std::string query;  // raw text after the first "?"
  std::string bearer_token;
  std::size_t content_length = 0;    // as declared, cut to the Wi-Fi body limit
  std::uint64_t declared_length = 0; // as declared (a server with its own body limit reads it)
  std::string body;
  // Read for browser mode's bridge only: the session cookie, where the request comes from, which
  // address it was sent to, and the bridge's own header. Repeated Cookie headers are joined.
  std::string cookie;
  std::string origin;
  std::string host;
  std::string bridge_header;
  std::string peer; // the client's address, as accepted (failed logins are counted by it)
};

struct Response {
  int status = 200;
  std::string content_type = "text/plain";
  std::string body;
  // Shared texts sent after `body` as part of it: large cached JSON goes out without a copy.
  std::vector<std::shared_ptr<const std::string>> tail = {};
  // Further headers (name, value), written after the fixed ones: values never hold a line break.
  std::vector<std::pair<std::string, std::string>> headers = {};

  std::size_t body_size() const;
};

// Position just past the CR LF CR LF that ends the head, if the buffer holds it.
std::optional<std::size_t> head_end(std::string_view buffer);

// Parses the head (request line and header lines). No method or no target gives nothing: the
// connection is then closed without reply.
std::optional<Request> parse_head(std::string_view head);

// "%XX" gives that byte, "+" a space, anything else is copied; the result is valid UTF-8.
std::string percent_decode(std::string_view text);

std::string_view reason_phrase(int status);

// Status line and the four headers the server ever sends.
std::string response_head(const Response &response);

Response text_response(int status, std::string body);

} // namespace garolan::wifi
