// Browser mode's bridge: the secret spent once for the cookie, every refusal running nothing, the
// index page carrying the bridge only for the cookie's holder, and the body limit by route.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/browser_bridge.hpp"
#include "fixture_assets.hpp"
#include "wifi/limits.hpp"

namespace garolan::bridge {
namespace {

constexpr std::uint16_t port = 47850;
const std::string secret(64, 'a');
const std::string session(64, 'b');
const std::string origin = "http://127.0.0.1:47850";
const std::string host = "127.0.0.1:47850";
// The exact cookie the bridge sets once the secret is spent, carrying the session value.
const std::string cookie = "talvik_pont=" + session;

// Records every call that reaches the host callbacks, so a test can show that a refused request
// ran nothing.
struct Calls {
  std::vector<std::string> commands;
  std::vector<std::string> files;
};

// The command callback fails for "refusee" and otherwise returns the JSON string "fait"; the file
// callback returns a fixed path. Both capture calls by reference, so calls must outlive the
// bridge.
std::shared_ptr<BrowserBridge> make_bridge(Calls &calls) {
  return std::make_shared<BrowserBridge>(
      BridgeSettings{port, secret, session},
      [&calls](std::string_view name, std::string_view args) -> Result<std::string> {
        calls.commands.push_back(std::string(name) + " " + std::string(args));
        if (name == "refusee")
          return failure("Commande refusée par l'hôte");
        return std::string("\"fait\"");
      },
      [&calls](std::string_view args, std::string_view bytes) -> Result<std::string> {
        calls.files.push_back(std::string(args) + " " + std::string(bytes));
        return std::string("\"/docs/f.pdf\"");
      });
}

// A request that passes every check: POST to the command route, matching host and origin, the
// bridge header, and the session cookie placed after another cookie, so the cookie must be found
// among several.
wifi::Request command_request() {
  wifi::Request request;
  request.method = "POST";
  request.path = "/__hote/commande";
  request.host = host;
  request.origin = origin;
  request.bridge_header = "1";
  request.cookie = "autre=1; " + cookie;
  request.body = R"({"commande":"lire_source_appareil","arguments":"{}"})";
  return request;
}

// A plain GET of "/" with the given query and no cookie, like a browser following the opening
// address.
wifi::Request opening(const std::string &query) {
  wifi::Request request;
  request.method = "GET";
  request.path = "/";
  request.query = query;
  request.host = host;
  return request;
}

// Value of the first header with exactly this name, or an empty string when there is none.
std::string header(const wifi::Response &response, const std::string &name) {
  for (const auto &[key, value] : response.headers)
    if (key == name)
      return value;
  return {};
}

TEST(BrowserBridge, SecretIsSpentOnceForAnHttpOnlyStrictCookie) {
  Calls calls;
  auto bridge = make_bridge(calls);
  // The opening address is the origin followed by "/?jeton=" and the secret.
  EXPECT_EQ(bridge->opening_address(), origin + "/?jeton=" + secret);

  // A wrong secret, or a HEAD probe, spends nothing.
  EXPECT_EQ(bridge->answer(opening("jeton=" + std::string(64, 'c')))->status, 403);
  wifi::Request probe = opening("jeton=" + secret);
  probe.method = "HEAD";
  EXPECT_FALSE(bridge->answer(probe));

  // The secret is found even when it is not the first query parameter; the answer is a 303 back to
  // "/" with the session cookie, HttpOnly and SameSite=Strict.
  auto first = bridge->answer(opening("x=1&jeton=" + secret));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->status, 303);
  EXPECT_EQ(header(*first, "Location"), "/");
  EXPECT_EQ(header(*first, "Set-Cookie"), cookie + "; Path=/; HttpOnly; SameSite=Strict");

  // Reusing the same secret is refused, and no cookie is set again.
  auto replayed = bridge->answer(opening("jeton=" + secret));
  ASSERT_TRUE(replayed);
  EXPECT_EQ(replayed->status, 403);
  EXPECT_TRUE(header(*replayed, "Set-Cookie").empty());
}

TEST(BrowserBridge, SecretSentToAnotherHostNameIsRefused) {
  Calls calls;
  auto bridge = make_bridge(calls);
  // The host check guards the opening too: a foreign host name carrying the right secret gets 403
  // and does not spend it.
  wifi::Request rebound = opening("jeton=" + secret);
  rebound.host = "attaquant.example:47850";
  EXPECT_EQ(bridge->answer(rebound)->status, 403);
  // Still usable from the real address.
  EXPECT_EQ(bridge->answer(opening("jeton=" + secret))->status, 303);
}

TEST(BrowserBridge, EveryRefusalIs403AndRunsNothing) {
  struct Case {
    const char *what;
    void (*spoil)(wifi::Request &);
  };
  // Each case spoils one field of an otherwise good request: the cookie value must match exactly,
  // not as a prefix, the origin and host must equal the bridge's own (localhost is refused), and
  // GET is refused on both routes.
  const Case cases[] = {
      {"no cookie", [](wifi::Request &r) { r.cookie.clear(); }},
      {"wrong cookie", [](wifi::Request &r) { r.cookie = "talvik_pont=" + std::string(64, 'c'); }},
      {"cookie value as a prefix", [](wifi::Request &r) { r.cookie = cookie + "x"; }},
      {"no bridge header", [](wifi::Request &r) { r.bridge_header.clear(); }},
      {"other origin", [](wifi::Request &r) { r.origin = "http://127.0.0.1:8080"; }},
      {"no origin", [](wifi::Request &r) { r.origin.clear(); }},
      {"null origin", [](wifi::Request &r) { r.origin = "null"; }},
      {"other host name", [](wifi::Request &r) { r.host = "localhost:47850"; }},
      {"GET", [](wifi::Request &r) { r.method = "GET"; }},
  };
  for (const Case &c : cases) {
    Calls calls;
    auto bridge = make_bridge(calls);
    for (const char *path : {"/__hote/commande", "/__hote/fichier"}) {
      wifi::Request request = command_request();
      request.path = path;
      request.query = "arguments=%7B%7D";
      c.spoil(request);
      auto answer = bridge->answer(request);
      ASSERT_TRUE(answer) << c.what;
      EXPECT_EQ(answer->status, 403) << c.what << " " << path;
      EXPECT_NE(answer->body.find("Requête refusée"), std::string::npos) << c.what;
      // A refused request keeps the general body limit even on the file route, so the larger limit
      // is granted only after every check passes.
      EXPECT_EQ(bridge->body_limit(request), wifi::limits::body_limit) << c.what;
    }
    EXPECT_TRUE(calls.commands.empty() && calls.files.empty()) << c.what;
  }
}

TEST(BrowserBridge, RunsCommandsAndSavesFilesForThePage) {
  Calls calls;
  auto bridge = make_bridge(calls);
  auto answer = bridge->answer(command_request());
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
  EXPECT_EQ(answer->body, "\"fait\"");
  EXPECT_EQ(calls.commands, std::vector<std::string>{"lire_source_appareil {}"});

  wifi::Request refused = command_request();
  refused.body = R"({"commande":"refusee","arguments":"{}"})";
  // A failing command answers a JSON object whose "erreur" field carries the host's message.
  EXPECT_EQ(bridge->answer(refused)->body, R"({"erreur":"Commande refusée par l'hôte"})");
  // An empty body, a non-object, a missing "arguments" or a non-string "commande" each answer 400.
  for (const char *unreadable :
       {"", "[]", R"({"commande":"x"})", R"({"commande":1,"arguments":"{}"})"}) {
    wifi::Request bad = command_request();
    bad.body = unreadable;
    EXPECT_EQ(bridge->answer(bad)->status, 400) << unreadable;
  }

  wifi::Request file = command_request();
  file.path = "/__hote/fichier";
  // For a file, the arguments come URL-encoded in the query ({"nomFichier":"f.pdf"}) and the body
  // is the raw file bytes; the callback receives the decoded arguments and the bytes.
  file.query = "arguments=%7B%22nomFichier%22%3A%22f.pdf%22%7D";
  file.body = "%PDF";
  file.declared_length = 4;
  // A request that passes the checks on the file route gets the larger bridge_file_limit.
  EXPECT_EQ(bridge->body_limit(file), wifi::limits::bridge_file_limit);
  EXPECT_EQ(bridge->answer(file)->body, "\"/docs/f.pdf\"");
  EXPECT_EQ(calls.files, std::vector<std::string>{R"({"nomFichier":"f.pdf"} %PDF)"});

  // A body cut short is never saved as if it were the file.
  file.declared_length = 10;
  EXPECT_EQ(bridge->answer(file)->status, 400);
  EXPECT_EQ(calls.files.size(), 1u);
}

TEST(BrowserBridge, OnlyTheCookieHolderGetsTheBridgeScriptInItsPage) {
  Calls calls;
  auto bridge = make_bridge(calls);
  testing::FixtureAssets assets{{"index.html", "<html><head><title>t</title></head></html>"}};
  // The dispatcher serves the fixture's assets alongside the bridge routes; host_marker is off.
  wifi::Dispatcher dispatch =
      make_bridge_dispatcher(bridge, assets.store(), {.host_marker = false});
  const std::string tag = "<script src=\"/__hote/pont.js\"></script>";

  wifi::Request page;
  page.method = "GET";
  page.path = "/";
  page.host = host;
  // Without the cookie the page comes back without the tag; with it, the script tag is inserted
  // just before "</head>".
  EXPECT_EQ(dispatch(page)->body.find(tag), std::string::npos);
  page.cookie = cookie;
  EXPECT_NE(dispatch(page)->body.find(tag + "</head>"), std::string::npos);

  // The bridge script itself is served as JavaScript and defines window.talvikHost.
  page.path = "/__hote/pont.js";
  auto script = dispatch(page);
  EXPECT_EQ(script->content_type, "text/javascript; charset=utf-8");
  EXPECT_NE(script->body.find("window.talvikHost"), std::string::npos);
}

} // namespace
} // namespace garolan::bridge
