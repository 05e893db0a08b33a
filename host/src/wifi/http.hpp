// HTTP/1.1 framing of the host's servers: request head parsing, percent-decoding, responses.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace garolan::wifi {

struct Request {
  std::string method; // upper-cased
  std::string path;   // percent-decoded
  std::string query;  // raw text after the first "?"
  std::string bearer_token;
  std::size_t content_length = 0;
  std::string body;
  std::string peer; // the client's address, as accepted (failed logins are counted by it)
};

struct Response {
  int status = 200;
  std::string content_type = "text/plain";
  std::string body;
  // Shared texts sent after `body` as part of it: large cached JSON goes out without a copy.
  std::vector<std::shared_ptr<const std::string>> tail = {};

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
