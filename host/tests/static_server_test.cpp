// Static answers and the listener, over real sockets on 127.0.0.1.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "fixture_assets.hpp"
#include "wifi/server.hpp"

namespace garolan::wifi {
namespace {

// The single "</head>" gives a marked answer exactly one marker, and the browser-mode test expects
// this text back byte for byte, so a change here changes both expectations.
const char *const index_html = "<html><head><title>t</title></head><body></body></html>";

// The route table below depends on these exact names: "/aide.x" falls back to the index only
// because no "aide.x" is stored, and "/docs.v" does so only because no "docs.v" is stored.
testing::FixtureAssets sample_assets() {
  return testing::FixtureAssets({{"index.html", index_html},
                                 {"assets/app.js", "console.log(1)"},
                                 {"aide.html", "<p>aide</p>"},
                                 {"docs/index.html", "<p>docs</p>"}});
}

// Default StaticOptions is the Wi-Fi mode. A path whose last part has no dot gets the marked index
// page. A path with a dot but no stored file gets the stored index unmarked. A path that tries to
// climb with ".." gets a plain-text 404.
TEST(StaticFiles, RoutesOfTheWifiServer) {
  auto assets = sample_assets();
  const StaticOptions wifi{};
  struct Case {
    const char *path;
    int status;
    const char *type;
    // Whether the body must contain host_marker_tag; the test checks only presence, not count or
    // position.
    bool marked;
  };
  const Case cases[] = {
      {"/", 200, "text/html; charset=utf-8", true},
      {"/rejoindre-equipe", 200, "text/html; charset=utf-8", true},
      {"/rejoindre-equipe/123456", 200, "text/html; charset=utf-8", true},
      {"/module/factures", 200, "text/html; charset=utf-8", true},
      {"/assets/app.js", 200, "application/javascript; charset=utf-8", false},
      {"/aide", 200, "text/html; charset=utf-8", true},    // no dot: the index page, marked
      {"/aide.x", 200, "text/html; charset=utf-8", false}, // missing file: stored index
      {"/docs.v", 200, "text/html; charset=utf-8", false},
      {"/../secret.txt", 404, "text/plain", false},
      {"/a/..b.txt", 404, "text/plain", false},
  };
  // Every path runs against the same store, and each message names the path so that a failing row
  // can be found.
  for (const Case &c : cases) {
    Response response = static_response(assets.store(), c.path, wifi);
    EXPECT_EQ(response.status, c.status) << c.path;
    EXPECT_EQ(response.content_type, c.type) << c.path;
    EXPECT_EQ(response.body.find(host_marker_tag) != std::string::npos, c.marked) << c.path;
  }
}

// The index is rewritten by putting the marker before each "</head>", so two closings give two
// markers. With no "</head>" the marker goes before the whole text. Without index.html the answer
// is a 404 with a fixed message.
TEST(StaticFiles, MarkerGoesBeforeEveryHeadCloseOrInFront) {
  testing::FixtureAssets two({{"index.html", "<head></head><x></head>"}});
  // `{}` gives the default options, which is the marked mode.
  std::string body = index_page(two.store(), {}).body;
  EXPECT_EQ(body, std::string("<head>") + std::string(host_marker_tag) + "</head><x>" +
                      std::string(host_marker_tag) + "</head>");
  testing::FixtureAssets bare({{"index.html", "<p>x</p>"}});
  EXPECT_EQ(index_page(bare.store(), {}).body, std::string(host_marker_tag) + "<p>x</p>");
  // A store with no index.html, so index_page has nothing to serve.
  testing::FixtureAssets none({{"a.js", "1"}});
  Response missing = index_page(none.store(), {});
  EXPECT_EQ(missing.status, 404);
  EXPECT_EQ(missing.body, "index.html introuvable");
}

// With both options off, the index comes back exactly as stored and a missing script is a 404
// instead of the index. "/docs" has no dot and still answers 200 in this mode.
TEST(StaticFiles, BrowserModeIsUnmarkedAndMissingFilesAre404) {
  auto assets = sample_assets();
  const StaticOptions browser{.host_marker = false, .index_for_missing_files = false};
  EXPECT_EQ(static_response(assets.store(), "/", browser).body, index_html);
  EXPECT_EQ(static_response(assets.store(), "/absent.js", browser).status, 404);
  EXPECT_EQ(static_response(assets.store(), "/docs", browser).status, 200);
}

// --- over sockets ---

class Served : public ::testing::Test {
protected:
  // Port 0 lets the system choose a free port, which is read back from the listener. The loop then
  // runs on its own thread until m_running turns false.
  void SetUp() override {
    auto opened = open_listener("127.0.0.1", 0);
    ASSERT_TRUE(opened) << opened.error();
    m_port = opened.value().port;
    m_running = true;
    // std::thread copies its arguments and an atomic cannot be copied, so the flag goes by
    // std::cref. That way the loop sees the store TearDown makes.
    m_thread = std::thread(accept_loop, opened.value(), std::cref(m_running),
                           make_dispatcher(m_assets.store(), StaticOptions{}));
  }
  // The joinable check covers a SetUp that stopped at its ASSERT before the thread was started.
  void TearDown() override {
    m_running = false;
    if (m_thread.joinable())
      m_thread.join();
  }

  // Sends raw bytes, returns everything the server writes before closing.
  std::string exchange(const std::string &raw) {
    // A blocking socket: the recv loop below waits until the server closes, so each exchange ends
    // only when the server ends the connection.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(m_port);
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
      return "";
    ::send(fd, raw.data(), raw.size(), MSG_NOSIGNAL);
    std::string answer;
    char buffer[4096];
    // Stops when recv returns 0 (the server closed) or an error, so answer holds every byte
    // written before the close.
    for (ssize_t got; (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
      answer.append(buffer, got);
    ::close(fd);
    return answer;
  }

  // Members are built in declaration order, so the assets exist before SetUp hands their store to
  // the dispatcher.
  testing::FixtureAssets m_assets = sample_assets();
  std::atomic<bool> m_running{false};
  std::uint16_t m_port = 0;
  std::thread m_thread;
};

// Method names match regardless of case, so "get" is served. HEAD is answered like GET, body
// included. OPTIONS gets a bare 204 and other methods get 405. A percent-encoded ".." is decoded
// before the path check, so it ends in 404.
TEST_F(Served, MethodsAndFraming) {
  std::string get = exchange("get /assets/app.js HTTP/1.1\r\nHost: x\r\n\r\n");
  EXPECT_TRUE(get.starts_with("HTTP/1.1 200 OK\r\n"));
  // 14 is the length of "console.log(1)".
  EXPECT_NE(get.find("Content-Length: 14\r\n"), std::string::npos);
  EXPECT_TRUE(get.ends_with("\r\n\r\nconsole.log(1)"));

  std::string head = exchange("HEAD /assets/app.js HTTP/1.1\r\n\r\n");
  EXPECT_TRUE(head.ends_with("console.log(1)")) << "HEAD answers like GET, body included";

  EXPECT_EQ(exchange("OPTIONS /api/wifi/mutate HTTP/1.1\r\n\r\n"),
            "HTTP/1.1 204 No Content\r\nContent-Type: text/plain\r\nContent-Length: 0\r\n"
            "Cache-Control: no-store\r\nConnection: close\r\n\r\n");

  std::string rejected = exchange("DELETE /api/wifi/mutate HTTP/1.1\r\n\r\n");
  EXPECT_TRUE(rejected.starts_with("HTTP/1.1 405 Method Not Allowed\r\n"));
  EXPECT_TRUE(rejected.ends_with("Method Not Allowed"));

  std::string escape = exchange("GET /%2e%2e/secret.txt HTTP/1.1\r\n\r\n");
  EXPECT_TRUE(escape.starts_with("HTTP/1.1 404 Not Found\r\n"));
}

// A head with no request line, and a 70000-byte header line that never ends, are both closed
// without a single byte written.
TEST_F(Served, MalformedOrOversizedHeadsAreDroppedWithoutReply) {
  EXPECT_EQ(exchange("\r\n\r\n"), "");
  EXPECT_EQ(exchange("GET / HTTP/1.1\r\nX: " + std::string(70000, 'a')), "");
}

// Sixteen threads connect at once. Each counts only an answer starting with a 200 status line, so
// a dropped or refused client lowers the total.
TEST_F(Served, ServesConcurrentClients) {
  std::vector<std::thread> clients;
  std::atomic<int> ok{0};
  for (int i = 0; i < 16; ++i) {
    clients.emplace_back([&] {
      if (exchange("GET / HTTP/1.1\r\n\r\n").starts_with("HTTP/1.1 200 OK"))
        ++ok;
    });
  }
  for (auto &client : clients)
    client.join();
  EXPECT_EQ(ok.load(), 16);
}

// A second listener on a taken port must fail. Once its loop stops, the first listener's port must
// be free to open again.
TEST(Listener, BusyPortIsReportedAndStopClosesIt) {
  auto first = open_listener("127.0.0.1", 0);
  ASSERT_TRUE(first);
  auto second = open_listener("127.0.0.1", first.value().port);
  EXPECT_FALSE(second);
  // Together with the check above, this requires the failure to carry a non-empty error text.
  EXPECT_FALSE(second.ok() ? false : second.error().empty());

  std::atomic<bool> running{true};
  testing::FixtureAssets assets({{"index.html", "x"}});
  std::thread loop(accept_loop, first.value(), std::cref(running),
                   make_dispatcher(assets.store(), {}));
  // The flag is cleared right after the thread starts, so the loop must notice the stop even when
  // it has accepted no client.
  running = false;
  loop.join();
  auto again = open_listener("127.0.0.1", first.value().port);
  EXPECT_TRUE(again) << "the loop closes its listener once stopped";
  if (again)
    close_listener(const_cast<Listener &>(again.value()));
}

} // namespace
} // namespace garolan::wifi
