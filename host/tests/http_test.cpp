// Request head parsing, percent-decoding and the response format.
#include <gtest/gtest.h>

#include "wifi/http.hpp"
#include "wifi/limits.hpp"

namespace garolan::wifi {
namespace {

// The method is upper-cased and the query is split off at '?' and left encoded. Header names match
// regardless of case, and the token is trimmed. A leading plus is accepted in Content-Length, and
// a line without a colon is skipped rather than failing the request.
TEST(HttpParse, RequestLineAndHeaders) {
  auto request = parse_head("get /api/wifi/info?x=1&y=%20 HTTP/1.1\r\n"
                            "Host: a\r\n"
                            "no colon here\r\n"
                            "AUTHORIZATION:  Bearer  abc123  \r\n"
                            "Content-Length: +12\r\n\r\n");
  ASSERT_TRUE(request);
  EXPECT_EQ(request->method, "GET");
  EXPECT_EQ(request->path, "/api/wifi/info");
  EXPECT_EQ(request->query, "x=1&y=%20");
  EXPECT_EQ(request->bearer_token, "abc123");
  EXPECT_EQ(request->content_length, 12u);
}

// A request line needs both a method and a target.
TEST(HttpParse, MissingMethodOrTargetGivesNothing) {
  EXPECT_FALSE(parse_head("\r\n\r\n"));
  EXPECT_FALSE(parse_head("GET\r\n\r\n"));
  EXPECT_TRUE(parse_head("GET /\n\n")); // bare LF line ends are accepted
}

// Text with a minus sign, an exponent or letters, and empty text, all count as zero. Values above
// limits::body_limit are capped to it, including a 20-digit number beyond 64-bit range.
TEST(HttpParse, ContentLengthForms) {
  const std::pair<const char *, std::size_t> cases[] = {
      {"10", 10},
      {"+7", 7},
      {"abc", 0},
      {"-5", 0},
      {"1e3", 0},
      {"", 0},
      {"4194305", limits::body_limit},
      {"99999999999999999999", limits::body_limit},
  };
  for (const auto &[value, expected] : cases) {
    auto request =
        parse_head(std::string("POST / HTTP/1.1\r\nContent-Length: ") + value + "\r\n\r\n");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->content_length, expected) << value;
  }
}

// The scheme is matched regardless of case and needs a token after it. With two Authorization
// headers the last one is kept.
TEST(HttpParse, BearerNeedsTheSchemeAndALaterHeaderWins) {
  auto token = [](const std::string &headers) {
    return parse_head("GET / HTTP/1.1\r\n" + headers + "\r\n")->bearer_token;
  };
  EXPECT_EQ(token("Authorization: Basic abc\r\n"), "");
  EXPECT_EQ(token("Authorization: Bearer\r\n"), "");
  EXPECT_EQ(token("Authorization: bearer x\r\n"), "x");
  EXPECT_EQ(token("Authorization: Bearer a\r\nAuthorization: Bearer b\r\n"), "b");
}

// A percent sign without two hex digits after it is kept as written. Hex digits are read in either
// case, and %25 gives a literal percent.
TEST(HttpPercentDecode, Table) {
  const std::pair<const char *, const char *> cases[] = {
      {"/a%20b", "/a b"}, {"a+b", "a b"}, {"%2e%2E", ".."}, {"%", "%"},
      {"%4", "%4"},       {"%zz", "%zz"}, {"%C3%A9", "é"},  {"%FF", "\xEF\xBF\xBD"},
      {"100%25", "100%"},
  };
  for (const auto &[input, expected] : cases)
    EXPECT_EQ(percent_decode(input), expected) << input;
}

// Content-Length comes from the body size, 9 for Not Found. A status without a known phrase, such
// as 418, gets Internal Server Error.
TEST(HttpResponse, HeadHasExactlyTheFourHeaders) {
  Response response{404, "text/plain", "Not Found"};
  EXPECT_EQ(response_head(response), "HTTP/1.1 404 Not Found\r\n"
                                     "Content-Type: text/plain\r\n"
                                     "Content-Length: 9\r\n"
                                     "Cache-Control: no-store\r\n"
                                     "Connection: close\r\n\r\n");
  EXPECT_EQ(reason_phrase(418), "Internal Server Error");
}

// Extra headers follow the fixed ones in stored order, and an empty body gives Content-Length 0.
TEST(HttpResponse, FurtherHeadersFollowTheFixedOnes) {
  Response response{303, "text/plain", {}};
  response.headers = {{"Location", "/"}, {"Set-Cookie", "a=b; HttpOnly"}};
  EXPECT_EQ(response_head(response), "HTTP/1.1 303 See Other\r\n"
                                     "Content-Type: text/plain\r\n"
                                     "Content-Length: 0\r\n"
                                     "Cache-Control: no-store\r\n"
                                     "Connection: close\r\n"
                                     "Location: /\r\n"
                                     "Set-Cookie: a=b; HttpOnly\r\n\r\n");
}

// Cookie headers in any letter case are joined with "; ", and X-Talvik-Pont is trimmed into
// bridge_header. declared_length keeps the full number, while content_length is capped at
// limits::body_limit.
TEST(HttpParse, BrowserHeadersAndTheDeclaredLength) {
  auto request = parse_head("POST /__hote/fichier HTTP/1.1\r\n"
                            "Host: 127.0.0.1:47850\r\n"
                            "Origin: http://127.0.0.1:47850\r\n"
                            "Cookie: a=1\r\n"
                            "X-Talvik-Pont:  1 \r\n"
                            "cookie: b=2\r\n"
                            "Content-Length: 99999999999\r\n\r\n");
  ASSERT_TRUE(request);
  EXPECT_EQ(request->host, "127.0.0.1:47850");
  EXPECT_EQ(request->origin, "http://127.0.0.1:47850");
  EXPECT_EQ(request->cookie, "a=1; b=2");
  EXPECT_EQ(request->bridge_header, "1");
  EXPECT_EQ(request->declared_length, 99999999999u);
  EXPECT_EQ(request->content_length, limits::body_limit);
}

} // namespace
} // namespace garolan::wifi
