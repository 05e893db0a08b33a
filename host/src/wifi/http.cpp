// Request parsing as a straight line of guard clauses; responses in one fixed format.
#include "wifi/http.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <system_error>

#include "base/text.hpp"
#include "wifi/limits.hpp"

namespace garolan::wifi {
namespace {

// Copies the text and lowercases it byte by byte; the cast to unsigned char keeps std::tolower
// defined for bytes above 127, such as those of UTF-8 text.
std::string lower(std::string_view text) {
  std::string out(text);
  for (char &c : out)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Upper-cases the method so that "get" and "GET" both match the route table, which compares
// against upper-case methods.
std::string upper(std::string_view text) {
  std::string out(text);
  for (char &c : out)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Splits off the next line (ending at LF, a CR before it removed).
std::string_view next_line(std::string_view &rest) {
  // Without any LF the whole remainder is the line and `rest` becomes empty, so the caller's loop
  // ends. For example, "a\r\nb" gives "a" and leaves "b".
  std::size_t lf = rest.find('\n');
  std::string_view line = rest.substr(0, lf);
  rest = lf == std::string_view::npos ? std::string_view() : rest.substr(lf + 1);
  if (!line.empty() && line.back() == '\r')
    line.remove_suffix(1);
  return line;
}

// Skips leading whitespace, then takes the run of non-space bytes. For example, " GET /x HTTP/1.1"
// gives "GET" and leaves " /x HTTP/1.1"; a rest of only blanks gives an empty word.
std::string_view next_word(std::string_view &rest) {
  while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front())))
    rest.remove_prefix(1);
  std::size_t end = 0;
  while (end < rest.size() && !std::isspace(static_cast<unsigned char>(rest[end])))
    ++end;
  std::string_view word = rest.substr(0, end);
  rest.remove_prefix(end);
  return word;
}

// Read by value: leading zeros change nothing, and a number too long for any integer type is
// taken as the largest one, above every limit anyway.
std::uint64_t parse_content_length(std::string_view value) {
  // Takes one optional '+', then digits only. For example, "+0042" gives 42, while "12a", "-5" and
  // "" all give 0.
  if (!value.empty() && value.front() == '+')
    value.remove_prefix(1);
  if (value.empty() || value.find_first_not_of("0123456789") != std::string_view::npos)
    return 0;
  std::uint64_t length = 0;
  // Only digits reach this line, so running out of range is the one error left to handle.
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
  if (error == std::errc::result_out_of_range)
    return UINT64_MAX;
  return length;
}

// Returns -1 for any character that is not a hex digit, which tells the decoder to copy the '%' as
// it is.
int hex_value(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

} // namespace

// For example, "GET / HTTP/1.1\r\n\r\n" has the CR LF CR LF at 14, so the head ends at 18, where
// the body begins.
std::optional<std::size_t> head_end(std::string_view buffer) {
  std::size_t at = buffer.find("\r\n\r\n");
  if (at == std::string_view::npos)
    return std::nullopt;
  return at + 4;
}

std::optional<Request> parse_head(std::string_view head) {
  // Only the method and the target are taken from the request line; the HTTP version word is never
  // read.
  std::string_view rest = head;
  std::string_view request_line = next_line(rest);
  std::string_view method = next_word(request_line);
  std::string_view target = next_word(request_line);
  if (method.empty() || target.empty())
    return std::nullopt;

  Request request;
  request.method = upper(method);
  // The path is percent-decoded here, while the query is kept raw and decoded one parameter at a
  // time by its readers.
  std::size_t question = target.find('?');
  request.path = percent_decode(target.substr(0, question));
  if (question != std::string_view::npos)
    request.query = std::string(target.substr(question + 1));

  // Header lines are read until the first empty line or the end of the head.
  while (!rest.empty()) {
    std::string_view line = next_line(rest);
    if (line.empty())
      break;
    // A line without a colon is skipped rather than failing the whole request.
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos)
      continue;
    // Names are lowercased so matching ignores case; values keep their case but lose surrounding
    // blanks.
    std::string name = lower(trim_ascii_blanks(line.substr(0, colon)));
    std::string_view value = trim_ascii_blanks(line.substr(colon + 1));
    if (name == "authorization") {
      // Only the "Bearer " scheme, in these two spellings, sets the token, and the token is
      // trimmed. Any other scheme leaves the token empty.
      if (value.size() > 6 && (value.starts_with("Bearer ") || value.starts_with("bearer ")))
        request.bearer_token = std::string(trim_ascii_blanks(value.substr(7)));
    } else if (name == "content-length") {
      // A repeated Content-Length overwrites the earlier one. The declared value is kept whole,
      // and the length read is capped: 5,000,000 declared gives 4,194,304.
      request.declared_length = parse_content_length(value);
      request.content_length = static_cast<std::size_t>(
          std::min<std::uint64_t>(request.declared_length, limits::body_limit));
    } else if (name == "cookie") {
      // Several Cookie headers are joined with "; ", as if they had been sent as one header.
      if (!request.cookie.empty())
        request.cookie += "; ";
      request.cookie += value;
    } else if (name == "origin") {
      request.origin = std::string(value);
    } else if (name == "host") {
      request.host = std::string(value);
    } else if (name == "x-talvik-pont") {
      request.bridge_header = std::string(value);
    }
  }
  return request;
}

std::string percent_decode(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  // Walks the text once, turning each valid escape into one byte; an escape with a non-hex digit
  // is copied as plain text.
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '%' && i + 2 < text.size()) {
      int high = hex_value(text[i + 1]);
      int low = hex_value(text[i + 2]);
      if (high >= 0 && low >= 0) {
        // For example, "%C3%A9" gives the two bytes 0xC3 and 0xA9.
        bytes += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    // A '+' becomes a space in the path as well as in query values.
    bytes += c == '+' ? ' ' : c;
  }
  return valid_utf8(bytes);
}

// Any status not listed takes the 500 phrase, but the status line keeps the number it was given.
std::string_view reason_phrase(int status) {
  switch (status) {
  case 200:
    return "OK";
  case 204:
    return "No Content";
  case 303:
    return "See Other";
  case 400:
    return "Bad Request";
  case 401:
    return "Unauthorized";
  case 403:
    return "Forbidden";
  case 404:
    return "Not Found";
  case 405:
    return "Method Not Allowed";
  case 409:
    return "Conflict";
  case 413:
    return "Payload Too Large";
  case 429:
    return "Too Many Requests";
  default:
    return "Internal Server Error";
  }
}

std::string response_head(const Response &response) {
  // The fixed headers come first and in a fixed order; each extra header is written as "name:
  // value".
  std::string head = "HTTP/1.1 " + std::to_string(response.status) + " ";
  head += reason_phrase(response.status);
  head += "\r\nContent-Type: " + response.content_type;
  // The length includes the shared tail texts, so it matches the bytes actually sent after the
  // head.
  head += "\r\nContent-Length: " + std::to_string(response.body_size());
  head += "\r\nCache-Control: no-store\r\nConnection: close";
  for (const auto &[name, value] : response.headers)
    head += "\r\n" + name + ": " + value;
  head += "\r\n\r\n";
  return head;
}

// Adds the size of each tail part to the size of the inline body.
std::size_t Response::body_size() const {
  std::size_t size = body.size();
  for (const auto &part : tail)
    size += part->size();
  return size;
}

Response text_response(int status, std::string body) {
  return Response{status, "text/plain", std::move(body)};
}

} // namespace garolan::wifi
