// The Wi-Fi server over real sockets on 127.0.0.1, driven through the bridge's commands.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <thread>

#include "commands/wifi_commands.hpp"
#include "fixture_assets.hpp"
#include "test_files.hpp"
#include "wifi/server.hpp"
#include "wifi_support.hpp"

namespace garolan::wifi {
namespace {

using namespace testing;
using std::chrono::steady_clock;

const ServerSettings loopback{.listen_address = "127.0.0.1", .probe_targets = {}};

// Each test gets its own assets, fake clock, shared state and registry. SetUp registers the Wi-Fi
// commands against that shared state, and every test then drives the server only through those
// commands and real sockets.
class WifiServer : public ::testing::Test {
protected:
  // ASSERT in SetUp ends the test before its body runs when the commands cannot be registered.
  void SetUp() override { ASSERT_TRUE(commands::register_wifi_commands(registry, shared)); }
  void TearDown() override {
    (void)registry.invoke("arreter_serveur_wifi", "{}");        // stopping never fails
    std::this_thread::sleep_for(limits::accept_idle_pause * 2); // let the loop close its socket
  }

  // Invokes a command with its arguments dumped to JSON text. A refused command adds a non-fatal
  // failure with its error text and returns a null Json. An answer that is itself a JSON string is
  // parsed a second time, so "{\"ok\":true}" returned as a string also comes out as the object
  // {"ok":true}.
  Json command(const std::string &name, const Json &args = Json::object()) {
    Result<std::string> answer = registry.invoke(name, args.dump());
    EXPECT_TRUE(answer) << name << ": " << (answer ? "" : answer.error());
    if (!answer)
      return nullptr;
    Json value = Json::parse(answer.value());
    return value.is_string() ? Json::parse(value.get<std::string>()) : value;
  }
  // The snapshot travels as dumped text under snapshotJson. A test that passes nothing publishes
  // garage_snapshot().
  Json start(std::uint16_t port, const Json &snapshot = garage_snapshot()) {
    return command("demarrer_serveur_wifi", {{"port", port}, {"snapshotJson", snapshot.dump()}});
  }
  // The port of the last start, read from the shared runtime, so send reaches whichever port the
  // server actually bound.
  std::uint16_t port() const { return shared.runtime.port; }
  std::string send(const std::string &raw) { return exchange(port(), raw); }
  // Logs in over the wire and returns an empty string when the answer has no token, which is why
  // callers assert the token is non-empty.
  std::string token_for(const std::string &identifier, const std::string &pin,
                        const std::string &password = "") {
    Json answer = Json::parse(
        http_body(send(post("/api/wifi/login", login_body(identifier, pin, password)))));
    return answer.value("token", "");
  }

  // The title "t" is what the index-page checks search for, and the </head> tag is where the host
  // marker appears in served pages.
  garolan::testing::FixtureAssets assets{
      {"index.html", "<html><head><title>t</title></head><body></body></html>"},
      {"assets/app.js", "console.log(1)"}};
  // A fake clock in milliseconds that the server reads through the lambda below. Tests move time
  // by adding to it instead of sleeping, as the login-limit test does. It is atomic because server
  // threads read it while the test writes it.
  std::atomic<std::int64_t> now{start_ms};
  WifiShared shared{assets.store(), loopback, [this] { return now.load(); }};
  commands::CommandRegistry registry;
};

// A free range of ten ports, found by asking the system for one and checking the nine above.
std::uint16_t free_range_start() {
  // Up to 50 attempts. Port 0 lets the system pick a free port, which is closed at once. Then each
  // port from first.port to first.port + ports_tried - 1 is opened and closed, and one failure
  // discards that candidate. Returns 0 when no attempt found a range, which the tests assert
  // against.
  for (int attempt = 0; attempt < 50; ++attempt) {
    Result<Listener> probe = open_listener("127.0.0.1", 0);
    if (!probe)
      continue;
    Listener first = probe.value();
    close_listener(first);
    // Ports above 65000 are skipped so the base plus the offsets the tests add (base + 5, the
    // whole tried range) stays within 16 bits.
    if (first.port > 65000)
      continue;
    bool all_free = true;
    for (int k = 0; k < limits::ports_tried && all_free; ++k) {
      Result<Listener> next =
          open_listener("127.0.0.1", static_cast<std::uint16_t>(first.port + k));
      if (!next)
        all_free = false;
      else
        close_listener(const_cast<Listener &>(next.value()));
    }
    if (all_free)
      return first.port;
  }
  return 0;
}

// Status goes from defaults, to running, to stopped while keeping its port, to running again with
// the same in-memory sessions.
TEST_F(WifiServer, StatusBeforeStartAndAfterStop) {
  // Before any start the status shows the default port 47820, the same number port_range(0) begins
  // with, and revision 1.
  EXPECT_EQ(command("etat_serveur_wifi"), Json::parse(R"({"actif":false,"ip":"127.0.0.1",
      "port":47820,"url_base":"","sessions":[],"revision":1})"));

  std::uint16_t base = free_range_start();
  ASSERT_NE(base, 0);
  Json status = start(base);
  EXPECT_EQ(status["actif"], true);
  EXPECT_EQ(status["port"], base);
  EXPECT_EQ(status["url_base"], "http://127.0.0.1:" + std::to_string(base));
  // The start published its snapshot, taking the revision from 1 to 2.
  EXPECT_EQ(status["revision"], 2);

  const std::string token = token_for("ali", pin_ali);
  ASSERT_FALSE(token.empty());
  Json running = command("etat_serveur_wifi");
  ASSERT_EQ(running["sessions"].size(), 1u);
  // The status lists sessions with their tokens.
  EXPECT_EQ(running["sessions"][0]["token"], token) << "the owner's screen needs it to revoke";

  Json again = start(base + 5, Json::object()); // already running: publishes and answers
  EXPECT_EQ(again["port"], base);
  // The login did not move the revision; the second start's publication of the empty object took
  // it from 2 to 3.
  EXPECT_EQ(again["revision"], 3);

  EXPECT_TRUE(command("arreter_serveur_wifi").is_null());
  Json stopped = command("etat_serveur_wifi");
  EXPECT_EQ(stopped["actif"], false);
  EXPECT_EQ(stopped["url_base"], "");
  EXPECT_EQ(stopped["port"], base) << "the address of the last start stays";
  // Three accept pauses give the loop time to see the stop and close its socket. After that
  // exchange returns an empty string.
  std::this_thread::sleep_for(limits::accept_idle_pause * 3);
  EXPECT_EQ(send("GET /api/wifi/info HTTP/1.1\r\n\r\n"), "") << "listener closed";

  // A new start in the same run: the state stayed in memory, the token still works.
  start(base);
  // A token issued before the stop still opens the snapshot after the restart.
  std::string snapshot =
      send("GET /api/wifi/snapshot HTTP/1.1\r\nAuthorization: Bearer " + token + "\r\n\r\n");
  EXPECT_TRUE(snapshot.starts_with("HTTP/1.1 200 OK\r\n")) << snapshot.substr(0, 200);
}

// A stop followed at once by a start on another port must end with only the new listener open.
TEST_F(WifiServer, StopThenStartAtOnceLeavesOneListener) {
  std::uint16_t base = free_range_start();
  ASSERT_NE(base, 0);
  start(base);
  command("arreter_serveur_wifi");
  start(base + 3); // the first loop may still be in its pause
  EXPECT_EQ(port(), base + 3);
  std::this_thread::sleep_for(limits::accept_idle_pause * 3);
  // The old port answers nothing once the first loop has left its pause.
  EXPECT_EQ(exchange(base, "GET / HTTP/1.1\r\n\r\n"), "") << "the old listener is closed";
  EXPECT_TRUE(send("GET / HTTP/1.1\r\n\r\n").starts_with("HTTP/1.1 200 OK"));
}

// Ports are tried upward from the requested one. Once every port in the range is held, the server
// takes one the system chooses.
TEST_F(WifiServer, BusyPortsMoveToTheNextOrToASystemPort) {
  std::uint16_t base = free_range_start();
  ASSERT_NE(base, 0);
  std::vector<Listener> held;
  for (int k = 0; k < 3; ++k)
    held.push_back(open_listener("127.0.0.1", static_cast<std::uint16_t>(base + k)).value());
  // base, base + 1 and base + 2 are held, so the first free port tried is base + 3.
  EXPECT_EQ(start(base)["port"], base + 3);
  command("arreter_serveur_wifi");
  std::this_thread::sleep_for(limits::accept_idle_pause * 3);

  for (int k = 3; k < limits::ports_tried; ++k)
    held.push_back(open_listener("127.0.0.1", static_cast<std::uint16_t>(base + k)).value());
  Json status = start(base);
  const int chosen = status["port"];
  // With all ports_tried ports held, the chosen port lies outside [base, base + ports_tried).
  EXPECT_TRUE(chosen < base || chosen >= base + limits::ports_tried) << chosen;
  EXPECT_EQ(status["url_base"], "http://127.0.0.1:" + std::to_string(chosen));
  EXPECT_TRUE(send("GET /api/wifi/info HTTP/1.1\r\n\r\n").starts_with("HTTP/1.1 200 OK"));
  for (Listener &listener : held)
    close_listener(listener);

  // The end of the range is exclusive and capped at 65535. Asking for 0 gives the default range,
  // 47830 - 47820 = 10 ports.
  EXPECT_EQ(port_range(65530).start, 65530u);
  EXPECT_EQ(port_range(65530).end, 65535u); // 65530 to 65534, then a system port
  EXPECT_EQ(port_range(0).start, 47820u);
  EXPECT_EQ(port_range(0).end, 47830u);
}

// Raw requests check how methods, paths, lengths and split bodies are parsed, and the exact bytes
// of some answers.
TEST_F(WifiServer, RequestHandlingOnTheWire) {
  ASSERT_EQ(start(free_range_start())["actif"], true);

  // A lowercase method is still routed to the API, so methods match without regard to case.
  std::string info = send("get /api/wifi/info HTTP/1.1\r\n\r\n");
  EXPECT_TRUE(info.starts_with("HTTP/1.1 200 OK\r\nContent-Type: application/json; "
                               "charset=utf-8\r\nContent-Length: "))
      << info;
  EXPECT_EQ(Json::parse(http_body(info))["mode_principal"], true);

  // A path in another case is not an API route. It falls to the index page, which has the host
  // marker inserted just before </head>.
  std::string upper = send("GET /API/WIFI/INFO HTTP/1.1\r\n\r\n");
  EXPECT_NE(upper.find(std::string(host_marker_tag) + "</head>"), std::string::npos)
      << "paths are case-sensitive: the index page";
  // A GET on a route that takes POST gets the index page, not an error.
  EXPECT_NE(send("GET /api/wifi/login HTTP/1.1\r\n\r\n").find("<title>t</title>"),
            std::string::npos);
  EXPECT_NE(send("GET /rejoindre-equipe?invite=123456 HTTP/1.1\r\n\r\n").find(host_marker_tag),
            std::string::npos);
  // OPTIONS gets an empty 204 answer with the same headers as every other answer.
  EXPECT_EQ(send("OPTIONS /api/wifi/mutate HTTP/1.1\r\n\r\n"),
            "HTTP/1.1 204 No Content\r\nContent-Type: text/plain\r\nContent-Length: 0\r\n"
            "Cache-Control: no-store\r\nConnection: close\r\n\r\n");
  // Content-Length 18 is the length of "Method Not Allowed": 6 + 1 + 3 + 1 + 7 bytes.
  EXPECT_EQ(send("DELETE /api/wifi/mutate HTTP/1.1\r\n\r\n"),
            "HTTP/1.1 405 Method Not Allowed\r\nContent-Type: text/plain\r\nContent-Length: 18\r\n"
            "Cache-Control: no-store\r\nConnection: close\r\n\r\nMethod Not Allowed");
  // An encoded ".." in the path yields 404 rather than a file outside the assets.
  EXPECT_TRUE(
      send("GET /%2e%2e/secret.txt HTTP/1.1\r\n\r\n").starts_with("HTTP/1.1 404 Not Found\r\n"));

  // The announced length cuts the body; a length that is not a number reads as none.
  const std::string body = login_body("ali", pin_ali);
  // The ten digits after the announced body are never read, so the login still succeeds.
  std::string raw =
      "POST /api/wifi/login HTTP/1.1\r\nContent-Length: " + std::to_string(body.size()) +
      "\r\n\r\n" + body + "0123456789";
  EXPECT_TRUE(send(raw).starts_with("HTTP/1.1 200 OK")) << "extra bytes are not read";
  // With the length unreadable, the body counts as empty, and the login fails for lack of an
  // identifier.
  std::string no_length = "POST /api/wifi/login HTTP/1.1\r\nContent-Length: abc\r\n\r\n" + body;
  EXPECT_EQ(Json::parse(http_body(send(no_length)))["erreur"],
            "Identifiant introuvable sur l'appareil maître.");
  // A body split over several writes is read until the announced length.
  std::string late = "POST /api/wifi/rejoindre HTTP/1.1\r\nContent-Length: 17\r\n\r\n{\"code\":";
  // The header says 17 bytes: {"code": is 8 of them and "111111"} the other 9, sent in two writes.
  int fd = connect_loopback(port());
  ASSERT_GE(fd, 0);
  ::send(fd, late.data(), late.size(), MSG_NOSIGNAL);
  // The pause makes the second part arrive in a separate read, so the server must keep reading
  // until all 17 bytes are there.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ::send(fd, "\"111111\"}", 9, MSG_NOSIGNAL);
  std::string joined = read_to_end(fd);
  EXPECT_TRUE(joined.starts_with("HTTP/1.1 200 OK")) << joined;
}

TEST_F(WifiServer, SilentClientIsDroppedAfterTheTimeout) {
  ASSERT_EQ(start(free_range_start())["actif"], true);
  int fd = connect_loopback(port());
  ASSERT_GE(fd, 0);
  // The 10-second receive timeout only stops the test hanging if the server never closes the
  // socket.
  timeval guard{.tv_sec = 10, .tv_usec = 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof guard);
  auto began = steady_clock::now();
  char byte = 0;
  // recv returns 0 when the server closes the connection without having sent a byte.
  ssize_t got = ::recv(fd, &byte, 1, 0);
  double waited = std::chrono::duration<double>(steady_clock::now() - began).count();
  ::close(fd);
  EXPECT_EQ(got, 0) << "closed without a reply";
  // The bounds bracket the server's idle timeout, so a close that comes far too early or far too
  // late fails.
  EXPECT_GT(waited, 4.5);
  EXPECT_LT(waited, 7.0);
  // Meanwhile other clients were served.
  EXPECT_TRUE(send("GET /api/wifi/info HTTP/1.1\r\n\r\n").starts_with("HTTP/1.1 200 OK"));
}

// A phone reading a snapshot larger than the kernel's buffers, and not reading it, holds up no
// other request and none of the main device's commands: the answer is written without the lock.
TEST_F(WifiServer, AClientReadingSlowlyHoldsUpNoOne) {
  // 24,000 extra orders with 200-byte works fields come to about 4.8 MB for those fields alone,
  // far beyond the socket buffers.
  Json snapshot = garage_snapshot();
  Json &orders = snapshot["tables"]["ordres_reparation"];
  for (int i = 0; i < 24'000; ++i)
    orders.push_back({{"id", "or-big-" + std::to_string(i)},
                      {"version_enregistrement", 1},
                      {"travaux", std::string(200, 'v')}});
  ASSERT_EQ(start(free_range_start(), snapshot)["actif"], true);
  // This login uses gil's password as well as his PIN, and its token is what the snapshot and
  // mutate requests carry.
  const std::string token = token_for("gil", pin_gil, pass_gil);
  ASSERT_FALSE(token.empty());

  int slow = ::socket(AF_INET, SOCK_STREAM, 0);
  // The receive buffer is shrunk before connecting, so the server's write of the snapshot blocks
  // as early as possible.
  int small = 4096;
  ::setsockopt(slow, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port());
  inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
  ASSERT_EQ(::connect(slow, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
  const std::string ask =
      "GET /api/wifi/snapshot HTTP/1.1\r\nAuthorization: Bearer " + token + "\r\n\r\n";
  ::send(slow, ask.data(), ask.size(), MSG_NOSIGNAL);
  std::this_thread::sleep_for(std::chrono::milliseconds(300)); // its answer now fills the buffers

  // Returns in seconds how long the action took.
  auto timed = [](auto &&action) {
    auto began = steady_clock::now();
    action();
    return std::chrono::duration<double>(steady_clock::now() - began).count();
  };
  std::string info;
  std::string mutated;
  // The initializers run in order, so the five actions happen one after another while the slow
  // socket stays open and unread.
  const std::pair<const char *, double> waits[] = {
      {"info", timed([&] { info = send("GET /api/wifi/info HTTP/1.1\r\n\r\n"); })},
      {"mutate", timed([&] {
         // Base version 5 matches or-1's current version, so this mutation is accepted.
         mutated = send(post("/api/wifi/mutate", upsert_body("op-lent", "or-1", 5), token));
       })},
      {"tirer_mutations_wifi", timed([&] { command("tirer_mutations_wifi"); })},
      {"maj_snapshot_wifi", timed([&] {
         command("maj_snapshot_wifi", {{"snapshotJson", garage_snapshot().dump()}});
       })},
      {"etat_serveur_wifi", timed([&] { command("etat_serveur_wifi"); })},
  };
  ::close(slow);
  EXPECT_TRUE(info.starts_with("HTTP/1.1 200 OK")) << info;
  EXPECT_TRUE(mutated.starts_with("HTTP/1.1 200 OK")) << mutated;
  // Each request and command must finish in under a second despite the blocked writer.
  for (const auto &[what, seconds] : waits)
    EXPECT_LT(seconds, 1.0) << what << " waited for the slow reader";
}

// Versions beyond 2^53 are refused before any arithmetic: 2^63 - 1 once overflowed the addition
// (an abort under UBSan, a negative stored version otherwise, after which a stale edit passed).
TEST_F(WifiServer, VersionsOutOfRangeAreRefusedAndLeaveTheRecord) {
  ASSERT_EQ(start(free_range_start())["actif"], true);
  const std::string token = token_for("gil", pin_gil, pass_gil);
  // Returns the status line and the parsed body of a mutate answer.
  auto mutate = [&](const std::string &body) {
    std::string answer = send(post("/api/wifi/mutate", body, token));
    return std::pair(answer.substr(0, answer.find("\r\n")), Json::parse(http_body(answer)));
  };
  const std::string invalid_base =
      "Version de base invalide : un nombre entier de 0 à 9007199254740992 est attendu.";
  // The three values are 2^63 - 1, 2^64 - 1 and 2^53 + 1, all above the 9007199254740992 (2^53)
  // limit named in the message.
  for (const char *base : {"9223372036854775807", "18446744073709551615", "9007199254740993"}) {
    Json body = Json::parse(upsert_body(std::string("op-") + base, "or-1"));
    // The base version is replaced with a number parsed from its digits, so the oversized value
    // reaches the server as an integer and not as text.
    body["base_version"] = Json::parse(base);
    auto [status, answer] = mutate(body.dump());
    EXPECT_EQ(status, "HTTP/1.1 400 Bad Request") << base;
    EXPECT_EQ(answer["erreur"], invalid_base) << base;
  }
  // Or-1 still has version 5 after the refusals, so base 3 conflicts, and the answer carries the
  // current record.
  auto [stale_status, stale] = mutate(upsert_body("op-stale", "or-1", 3));
  EXPECT_EQ(stale_status, "HTTP/1.1 409 Conflict") << "the record kept its version 5";
  EXPECT_EQ(stale["current"]["version_enregistrement"], 5);
  // None of the refused mutations was queued for the main device.
  EXPECT_TRUE(command("tirer_mutations_wifi")["mutations"].empty());
}

// Ten failed logins or joins within a minute, from one address or for one account, and the next
// attempts are refused, even right ones, until the minute has passed; the first ten answer as
// they always did.
TEST_F(WifiServer, GuessingCodesAndPinsIsSlowedDown) {
  // Failed logins and joins are counted over a window, and the clock is moved by hand to reach its
  // end.
  ASSERT_EQ(start(free_range_start())["actif"], true);
  auto answer_of = [&](const std::string &raw) { return Json::parse(http_body(send(raw))); };
  // Ten logins for ali with gil's PIN each get the ordinary wrong-PIN error.
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(answer_of(post("/api/wifi/login", login_body("ali", pin_gil)))["erreur"],
              "Code PIN incorrect.")
        << i;
  // The eleventh attempt, with the right PIN, is refused with 429 and a 60-second wait.
  std::string refused = send(post("/api/wifi/login", login_body("ali", pin_ali)));
  EXPECT_TRUE(refused.starts_with("HTTP/1.1 429 Too Many Requests\r\n")) << refused;
  EXPECT_EQ(Json::parse(http_body(refused))["erreur"],
            "Trop de tentatives échouées. Réessayez dans 60 secondes.");
  // After 59,500 ms, 500 ms are left; they are shown rounded up to 1 second, in the singular.
  now += 59'500;
  EXPECT_EQ(answer_of(post("/api/wifi/login", login_body("ali", pin_ali)))["erreur"],
            "Trop de tentatives échouées. Réessayez dans 1 seconde.");
  now += 500;
  // At exactly 60,000 ms after the failures, the right PIN is accepted.
  EXPECT_EQ(answer_of(post("/api/wifi/login", login_body("ali", pin_ali)))["ok"], true);

  // Ten join codes from 999990 to 999999, none of which exists, each get the ordinary not-found
  // error.
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(answer_of(post("/api/wifi/rejoindre",
                             R"({"code":"99999)" + std::to_string(i) + R"("})"))["erreur"],
              "Code d'invitation introuvable sur l'appareil maître.")
        << i;
  // The eleventh join is refused even with a valid code.
  EXPECT_EQ(answer_of(post("/api/wifi/rejoindre", R"({"code":"111111"})"))["erreur"],
            "Trop de tentatives échouées. Réessayez dans 60 secondes.");
  now += limits::failed_attempts_window_ms;
  // Once the clock has moved by the whole window, the same code joins.
  EXPECT_EQ(answer_of(post("/api/wifi/rejoindre", R"({"code":"111111"})"))["ok"], true);
}

// The announced length is read by value: leading zeros do not make it the 4 MiB limit.
TEST_F(WifiServer, ContentLengthWithLeadingZeros) {
  ASSERT_EQ(start(free_range_start())["actif"], true);
  std::string body = R"({"code":"111111"})";
  // The body is padded with spaces to exactly 40 bytes, matching the announced 000000000000040.
  // The "garbage" after it must not be read.
  body.resize(40, ' ');
  const auto began = steady_clock::now();
  std::string answer = send("POST /api/wifi/rejoindre HTTP/1.1\r\nContent-Length: "
                            "000000000000040\r\n\r\n" +
                            body + "garbage");
  // Had the zeros changed the length read, the server would wait for bytes that never come, and
  // this would exceed a second.
  EXPECT_LT(std::chrono::duration<double>(steady_clock::now() - began).count(), 1.0);
  EXPECT_TRUE(answer.starts_with("HTTP/1.1 200 OK")) << answer;
}

// A change is answered once the state file holds it. When the file cannot be written, the phone
// gets no answer (and so keeps the change to send again); the same change sent again once the
// disk works is answered as already applied, and the file then holds it.
TEST_F(WifiServer, AChangeIsAnsweredOnlyOnceItIsOnDisk) {
  // A folder named after the process id keeps parallel test runs apart.
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("garolan-disque-" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  // The state root is set before the start so the state file is written under this temporary
  // folder.
  shared.runtime.state_root = root;
  ASSERT_EQ(start(free_range_start())["actif"], true);
  const std::string token = token_for("gil", pin_gil, pass_gil);
  ASSERT_FALSE(token.empty());
  const std::filesystem::path package = root / "TALVIK" / "com.talvik.garolan";
  const std::filesystem::path file = package / "wifi_state.json";
  // Logging in already wrote the session to the file before the token was answered.
  ASSERT_TRUE(std::filesystem::exists(file)) << "the session was written before the answer";

  std::filesystem::remove_all(package);
  // A plain file in place of the package folder makes every write of the state file fail.
  test_files::write_plain(package, "un fichier à la place du dossier");
  const std::string change = post("/api/wifi/mutate", upsert_body("op-disque", "or-1", 5), token);
  // The change is applied in memory but gets no answer, since the file could not hold it.
  EXPECT_EQ(send(change), "") << "no answer while the change is not on disk";

  std::filesystem::remove(package);
  // The same operation id, sent again, is recognised as already applied and is now written to the
  // file.
  std::string replay = send(change);
  EXPECT_TRUE(replay.starts_with("HTTP/1.1 200 OK")) << replay;
  EXPECT_EQ(Json::parse(http_body(replay))["idempotent"], true);
  Json saved = Json::parse(test_files::read_file(file));
  ASSERT_EQ(saved["pending_mutations"].size(), 1u);
  EXPECT_EQ(saved["pending_mutations"][0]["op_uuid"], "op-disque");
  // The change reaches the main device once, although it was sent twice.
  EXPECT_EQ(command("tirer_mutations_wifi")["mutations"].size(), 1u) << "applied once";
  std::filesystem::remove_all(root);
}

TEST_F(WifiServer, CommandsPublishTakeAndRevoke) {
  // The text "{" is not valid JSON, so the command fails with the French invalid-snapshot message.
  Result<std::string> invalid = registry.invoke("maj_snapshot_wifi", R"({"snapshotJson":"{"})");
  ASSERT_FALSE(invalid);
  EXPECT_TRUE(invalid.error().starts_with("Snapshot JSON invalide : ")) << invalid.error();
  // A port given as a string is refused, and so is 70000, which exceeds 16 bits.
  EXPECT_FALSE(registry.invoke("demarrer_serveur_wifi", R"({"port":"80","snapshotJson":"{}"})"));
  EXPECT_FALSE(registry.invoke("demarrer_serveur_wifi", R"({"port":70000,"snapshotJson":"{}"})"));
  // Revoking without a token is refused.
  EXPECT_FALSE(registry.invoke("revoquer_session_wifi", "{}"));
  EXPECT_EQ(shared.runtime.revision, 1u) << "refused commands change nothing";

  // Publishing takes the revision from 1 to 2.
  EXPECT_EQ(command("maj_snapshot_wifi", {{"snapshotJson", garage_snapshot().dump()}}),
            Json::parse(R"({"ok":true,"revision":2})"));
  // A JSON string parses, so it is published as the snapshot and the revision becomes 3.
  ASSERT_EQ(start(free_range_start(), Json("not an object"))["revision"], 3)
      << "a start publishes whatever parses";
  const std::string token = token_for("gil", pin_gil, pass_gil);
  std::string mutate = send(post("/api/wifi/mutate", upsert_body("op-1", "or-1", 5), token));
  ASSERT_TRUE(mutate.starts_with("HTTP/1.1 200 OK")) << mutate;

  Json taken = command("tirer_mutations_wifi");
  ASSERT_EQ(taken["mutations"].size(), 1u);
  // The record is stored with base version 5 + 1 = 6.
  EXPECT_EQ(taken["mutations"][0]["record"]["version_enregistrement"], 6);
  EXPECT_TRUE(taken["comptes_maj"].is_null());
  EXPECT_EQ(taken["sessions"].size(), 1u);
  // The accepted mutation took the revision from 3 to 4. The take itself did not move it.
  EXPECT_EQ(taken["revision"], 4);
  // A take removes what it returns, so the second take is empty.
  EXPECT_TRUE(command("tirer_mutations_wifi")["mutations"].empty());

  EXPECT_TRUE(command("revoquer_session_wifi", {{"token", token}}).is_null());
  // An empty token is accepted too and answers null.
  EXPECT_TRUE(command("revoquer_session_wifi", {{"token", ""}}).is_null()) << "never fails";
  // The lowercase "bearer" is still read as a bearer token, so the answer names the revocation
  // rather than a missing session.
  std::string refused =
      send("GET /api/wifi/snapshot HTTP/1.1\r\nAuthorization: bearer " + token + "\r\n\r\n");
  EXPECT_TRUE(refused.starts_with("HTTP/1.1 401 Unauthorized")) << refused;
  EXPECT_EQ(Json::parse(http_body(refused))["erreur"], "Session révoquée par le Propriétaire.");
  EXPECT_TRUE(command("etat_serveur_wifi")["sessions"].empty());
}

// Twenty phones send fifty mutations each, some of them twice, while the main device takes and
// republishes every few milliseconds. Every accepted operation reaches it exactly once.
TEST_F(WifiServer, ConcurrentMutationsAreTakenExactlyOnce) {
  // Phones and a main-device thread run against one server, and every operation is counted on both
  // sides.
  ASSERT_EQ(start(free_range_start())["actif"], true);
  constexpr int clients = 20;
  constexpr int per_client = 50;
  std::vector<std::string> tokens;
  // All twenty sessions belong to the same account, gil.
  for (int c = 0; c < clients; ++c)
    tokens.push_back(token_for("gil", pin_gil, pass_gil));

  std::mutex results_mutex;
  std::map<std::string, int> accepted; // op_uuid → times answered as newly applied
  int idempotent = 0;
  int failed = 0;
  // Cleared once every phone has finished, which starts the main device's last round.
  std::atomic<bool> sending{true};
  std::vector<Json> taken;
  std::uint64_t publishes = 0;

  // Takes pending mutations, appends their records to its own tables, and publishes those tables
  // every 5 ms.
  std::thread main_device([&] {
    Json tables = garage_snapshot()["tables"];
    while (true) {
      // The flag is read before the take, so the round that sees it cleared still takes whatever
      // was accepted before the phones stopped.
      bool last_round = !sending.load();
      Json batch = command("tirer_mutations_wifi");
      for (const Json &mutation : batch["mutations"]) {
        taken.push_back(mutation);
        tables["ordres_reparation"].push_back(mutation["record"]);
      }
      Json snapshot = garage_snapshot();
      snapshot["tables"] = tables;
      command("maj_snapshot_wifi", {{"snapshotJson", snapshot.dump()}});
      // Each publication adds one to the revision, so publishes is needed for the final count.
      ++publishes;
      if (last_round)
        break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });

  std::vector<std::thread> phones;
  for (int c = 0; c < clients; ++c) {
    phones.emplace_back([&, c] {
      for (int i = 0; i < per_client; ++i) {
        // Every fifth request repeats the previous operation (a retry after a lost answer), and
        // every tenth reuses an id another phone also sends.
        std::string op = "op-" + std::to_string(c) + "-" + std::to_string(i % 5 == 4 ? i - 1 : i);
        // At i = 9, 19, 29, 39 and 49 the id is shared by all twenty phones. These override the
        // retry rule that would otherwise repeat i - 1.
        if (i % 10 == 9)
          op = "shared-" + std::to_string(i);
        std::string answer = http_body(
            exchange(port(), post("/api/wifi/mutate", upsert_body(op, "rec-" + op), tokens[c])));
        std::scoped_lock lock(results_mutex);
        // An empty body means the connection gave no answer, which counts as a failure.
        if (answer.empty()) {
          ++failed;
          continue;
        }
        Json body = Json::parse(answer);
        // An idempotent answer counts as a repeat. Only an answer with ok true and no idempotent
        // flag counts the operation as newly applied.
        if (body.value("idempotent", false))
          ++idempotent;
        else if (body.value("ok", false))
          ++accepted[op];
        else
          ++failed;
      }
    });
  }
  for (std::thread &phone : phones)
    phone.join();
  sending = false;
  main_device.join();

  EXPECT_EQ(failed, 0);
  // With every answer received: each phone has 40 ids of its own, and the 5 shared ids add 5 more.
  // That gives 20 × 40 + 5 = 805 newly applied and 1000 - 805 = 195 idempotent.
  EXPECT_EQ(idempotent + static_cast<int>(accepted.size()), clients * per_client);
  std::map<std::string, int> received;
  for (const Json &mutation : taken)
    ++received[mutation["op_uuid"].get<std::string>()];
  // The main device must have taken exactly the set of ids that were accepted.
  EXPECT_EQ(received.size(), accepted.size());
  for (const auto &[op, count] : accepted) {
    EXPECT_EQ(count, 1) << op << " accepted more than once";
    EXPECT_EQ(received[op], 1) << op << " taken " << received[op] << " times";
  }
  // The runtime is read under the same mutex the server uses.
  std::scoped_lock lock(shared.mutex);
  // Revision 1, plus 1 for the start, plus one per publication, plus one per newly applied
  // mutation. Logins, takes and idempotent answers add nothing.
  EXPECT_EQ(shared.runtime.revision, 2 + publishes + accepted.size());
  // The garage snapshot's single order, plus each accepted record once.
  EXPECT_EQ(shared.runtime.tables.find("ordres_reparation")->size(), 1 + accepted.size())
      << "the last publication holds every record once";
}

} // namespace
} // namespace garolan::wifi

namespace garolan::wifi {
namespace {

TEST(LanAddress, OnlyRoutableIpv4AddressesAreTaken) {
  // Private ranges are accepted. Loopback, the unspecified address, link-local 169.254, the empty
  // string and IPv6 are rejected.
  const std::pair<const char *, bool> cases[] = {
      {"192.168.43.17", true}, {"10.0.0.5", true},   {"172.16.3.4", true},
      {"127.0.0.1", false},    {"127.1.2.3", false}, {"0.0.0.0", false},
      {"169.254.10.2", false}, {"", false},          {"::1", false},
  };
  for (const auto &[address, usable] : cases)
    EXPECT_EQ(usable_lan_address(address), usable) << address;
  // A probe that only finds the loopback interface falls back to it; no target at all too.
  EXPECT_EQ(probe_lan_address({{"127.0.0.1", 80}}), "127.0.0.1");
  EXPECT_EQ(probe_lan_address({}), "127.0.0.1");
}

// Sets an IPv4 address or mask on an interface of the calling thread's network namespace.
bool set_interface_address(int fd, const char *name, unsigned long request, const char *dotted) {
  // The request is zeroed, and at most IFNAMSIZ - 1 bytes of the name are copied, so the name
  // always ends with a zero byte.
  ifreq change{};
  std::strncpy(change.ifr_name, name, IFNAMSIZ - 1);
  // The address field of ifreq is filled as an IPv4 sockaddr_in.
  auto *address = reinterpret_cast<sockaddr_in *>(&change.ifr_addr);
  address->sin_family = AF_INET;
  inet_pton(AF_INET, dotted, &address->sin_addr);
  // The request is SIOCSIFADDR or SIOCSIFNETMASK, chosen by the caller.
  return ::ioctl(fd, request, &change) == 0;
}

bool bring_up(int fd, const char *name) {
  // The current flags are read first, so setting IFF_UP keeps every other flag.
  ifreq change{};
  std::strncpy(change.ifr_name, name, IFNAMSIZ - 1);
  if (::ioctl(fd, SIOCGIFFLAGS, &change) != 0)
    return false;
  change.ifr_flags |= IFF_UP;
  return ::ioctl(fd, SIOCSIFFLAGS, &change) == 0;
}

// The real probe with its real targets, run on a thread moved into a network namespace of its own:
// first with no network at all, then with only a phone hotspot's address (192.168.43.x). The UDP
// "connects" send nothing, and the namespace reaches nowhere anyway.
TEST(LanAddress, NoNetworkThenAMobileHotspot) {
  std::string without_network;
  std::string on_hotspot;
  bool isolated = false;
  // unshare on a separate thread moves only that thread into the new namespace, leaving the rest
  // of the test process's network as it was.
  std::thread probe([&] {
    // Without the privilege, unshare fails, isolated stays false, and the test is skipped.
    if (::unshare(CLONE_NEWNET) != 0)
      return;
    isolated = true;
    const std::vector<limits::ProbeTarget> targets(limits::lan_probe_targets.begin(),
                                                   limits::lan_probe_targets.end());
    without_network = probe_lan_address(targets);
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    bool configured = bring_up(fd, "lo") &&
                      set_interface_address(fd, "lo:1", SIOCSIFADDR, "192.168.43.7") &&
                      set_interface_address(fd, "lo:1", SIOCSIFNETMASK, "255.255.255.0");
    ::close(fd);
    if (configured)
      on_hotspot = probe_lan_address(targets);
  });
  // Joining the thread makes its writes to the three variables visible before they are read.
  probe.join();
  if (!isolated)
    GTEST_SKIP() << "no network namespace here (needs root)";
  EXPECT_EQ(without_network, "127.0.0.1");
  EXPECT_EQ(on_hotspot, "192.168.43.7");
}

} // namespace
} // namespace garolan::wifi
