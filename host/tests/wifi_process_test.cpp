// The headless Wi-Fi server as a real process (garolan --serveur-wifi), on 127.0.0.1: acknowledged
// mutations survive kill -9 at any moment, and the process keeps answering when a flood of
// connections would otherwise take all its descriptors.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <poll.h>
#include <random>
#include <set>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/platform.hpp"
#include "test_files.hpp"
#include "wifi_support.hpp"

namespace garolan::wifi {
namespace {

using namespace testing;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

// The program under test; GAROLAN_BIN points these tests at another build of it.
std::string program() {
  const char *chosen = std::getenv("GAROLAN_BIN");
  return chosen != nullptr && *chosen != '\0' ? chosen : GAROLAN_PROGRAM;
}

// One run of the headless server, with its standard input and output as the main device's
// command line.
class HeadlessServer {
public:
  // Starts the server and waits for its status line; `descriptor_limit` lowers the child's soft
  // limit before it starts (0 keeps it).
  HeadlessServer(const std::filesystem::path &snapshot, const std::filesystem::path &state,
                 rlim_t descriptor_limit = 0) {
    int to_child[2];
    int from_child[2];
    if (::pipe2(to_child, O_CLOEXEC) != 0 || ::pipe2(from_child, O_CLOEXEC) != 0)
      return;
    const std::string binary = program();
    const std::string snapshot_text = snapshot.string();
    const std::string state_text = state.string();
    std::vector<const char *> arguments = {binary.c_str(),        "--serveur-wifi",
                                           snapshot_text.c_str(), "--etat",
                                           state_text.c_str(),    nullptr};
    m_pid = ::fork();
    if (m_pid == 0) {
      // Only calls that are safe between fork and exec.
      if (descriptor_limit != 0) {
        rlimit limit{};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = descriptor_limit;
        ::setrlimit(RLIMIT_NOFILE, &limit);
      }
      ::dup2(to_child[0], STDIN_FILENO);
      ::dup2(from_child[1], STDOUT_FILENO);
      ::execv(binary.c_str(), const_cast<char *const *>(arguments.data()));
      ::_exit(127);
    }
    ::close(to_child[0]);
    ::close(from_child[1]);
    m_input = to_child[1];
    m_output = from_child[0];
    Json status = Json::parse(line(std::chrono::seconds(10)), nullptr, false);
    if (status.is_object() && status.contains("port"))
      m_port = status["port"];
  }
  ~HeadlessServer() {
    kill(SIGKILL);
    ::close(m_input);
    ::close(m_output);
  }

  std::uint16_t port() const { return m_port; }
  pid_t pid() const { return m_pid; }
  void kill(int signal) {
    if (m_pid <= 0)
      return;
    ::kill(m_pid, signal);
    ::waitpid(m_pid, nullptr, 0);
    m_pid = -1;
  }
  // A command of the main device; its answer's JSON.
  Json command(const std::string &text) {
    const std::string sent = text + "\n";
    if (::write(m_input, sent.data(), sent.size()) != static_cast<ssize_t>(sent.size()))
      return nullptr;
    return Json::parse(line(std::chrono::seconds(10)), nullptr, false);
  }

private:
  std::string line(std::chrono::seconds limit) {
    const auto until = steady_clock::now() + limit;
    while (true) {
      if (std::size_t end = m_buffered.find('\n'); end != std::string::npos) {
        std::string first = m_buffered.substr(0, end);
        m_buffered.erase(0, end + 1);
        return first;
      }
      pollfd waiting{m_output, POLLIN, 0};
      auto left = std::chrono::duration_cast<milliseconds>(until - steady_clock::now()).count();
      if (left <= 0 || ::poll(&waiting, 1, static_cast<int>(left)) <= 0)
        return "";
      char chunk[65536];
      ssize_t got = ::read(m_output, chunk, sizeof chunk);
      if (got <= 0)
        return "";
      m_buffered.append(chunk, static_cast<std::size_t>(got));
    }
  }

  pid_t m_pid = -1;
  int m_input = -1;
  int m_output = -1;
  std::uint16_t m_port = 0;
  std::string m_buffered;
};

class Process : public ::testing::Test {
protected:
  void SetUp() override {
    std::filesystem::remove_all(m_folder);
    std::filesystem::create_directories(m_folder / "etat");
    test_files::write_plain(m_folder / "instantane.json", garage_snapshot().dump());
  }
  void TearDown() override { std::filesystem::remove_all(m_folder); }

  const std::filesystem::path m_folder =
      std::filesystem::temp_directory_path() / ("garolan-processus-" + std::to_string(::getpid()));
};

// A hundred kill -9 while four phones stream mutations: after the restart every mutation that was
// answered as accepted is offered to the main device's take, once, and no temporary file of the
// killed processes is left.
TEST_F(Process, AcknowledgedMutationsSurviveAHundredKills) {
  std::string token;
  {
    HeadlessServer server(m_folder / "instantane.json", m_folder / "etat");
    ASSERT_NE(server.port(), 0) << "the headless server did not start";
    Json answer = Json::parse(http_body(
        exchange(server.port(), post("/api/wifi/login", login_body("gil", pin_gil, pass_gil)))));
    token = answer.value("token", "");
  }
  ASSERT_FALSE(token.empty());

  std::set<std::string> acknowledged;
  std::mutex acknowledged_mutex;
  std::mt19937 random(42);
  for (int round = 0; round < 100; ++round) {
    HeadlessServer server(m_folder / "instantane.json", m_folder / "etat");
    ASSERT_NE(server.port(), 0) << "round " << round;
    std::atomic<bool> sending{true};
    std::vector<std::thread> phones;
    for (int phone = 0; phone < 4; ++phone) {
      phones.emplace_back([&, phone] {
        for (int n = 0; sending; ++n) {
          const std::string op =
              "r" + std::to_string(round) + "-p" + std::to_string(phone) + "-" + std::to_string(n);
          std::string answer = http_body(
              exchange(server.port(), post("/api/wifi/mutate", upsert_body(op, op), token)));
          Json body = Json::parse(answer, nullptr, false);
          if (!body.is_object())
            return; // the server is gone
          if (body.value("ok", false) && !body.value("idempotent", false)) {
            std::scoped_lock lock(acknowledged_mutex);
            acknowledged.insert(op);
          }
        }
      });
    }
    std::this_thread::sleep_for(milliseconds(std::uniform_int_distribution(10, 80)(random)));
    server.kill(SIGKILL);
    sending = false;
    for (std::thread &phone : phones)
      phone.join();
  }
  ASSERT_GT(acknowledged.size(), 100u) << "the stream barely ran";

  HeadlessServer restarted(m_folder / "instantane.json", m_folder / "etat");
  ASSERT_NE(restarted.port(), 0);
  Json taken = restarted.command("tirer_mutations_wifi");
  ASSERT_TRUE(taken.contains("mutations")) << taken.dump();
  std::map<std::string, int> offered;
  for (const Json &mutation : taken["mutations"])
    ++offered[mutation["op_uuid"].get<std::string>()];
  std::size_t missing = 0;
  for (const std::string &op : acknowledged) {
    if (!offered.contains(op) && ++missing <= 5)
      ADD_FAILURE() << op << " was acknowledged, then lost";
  }
  EXPECT_EQ(missing, 0u) << "of " << acknowledged.size() << " acknowledged";
  for (const auto &[op, times] : offered)
    EXPECT_EQ(times, 1) << op;

  std::set<std::string> left;
  for (const std::string &name :
       test_files::names_in(m_folder / "etat" / "TALVIK" / "com.talvik.garolan")) {
    if (name != "wifi_state.json")
      left.insert(name);
  }
  EXPECT_TRUE(left.empty()) << left.size() << " temporary files left, first: " << *left.begin();
}

// Started with the usual soft limit of 1024 descriptors, the server raises it to the hard limit;
// 1,100 connections that send a byte and stall neither exhaust it nor keep a real request waiting.
TEST_F(Process, AFloodOfStalledConnectionsLeavesRoomForARealRequest) {
  if (Status raised = platform::raise_descriptor_limit(); !raised)
    GTEST_SKIP() << raised.error();
  rlimit own{};
  ::getrlimit(RLIMIT_NOFILE, &own);
  if (own.rlim_cur < 1300)
    GTEST_SKIP() << "the hard descriptor limit here is below 1,300";
  HeadlessServer server(m_folder / "instantane.json", m_folder / "etat", 1024);
  ASSERT_NE(server.port(), 0);

  std::ifstream limits("/proc/" + std::to_string(server.pid()) + "/limits");
  std::string row;
  while (std::getline(limits, row) && !row.starts_with("Max open files")) {
  }
  std::istringstream fields(row.substr(std::string("Max open files").size()));
  std::string soft;
  std::string hard;
  fields >> soft >> hard;
  EXPECT_EQ(soft, hard) << row;

  std::vector<int> stalled;
  for (int i = 0; i < 1100; ++i) {
    int fd = connect_loopback(server.port());
    if (fd < 0)
      continue;
    ::send(fd, "G", 1, MSG_NOSIGNAL);
    stalled.push_back(fd);
  }
  std::this_thread::sleep_for(milliseconds(300));
  const auto began = steady_clock::now();
  std::string info = exchange(server.port(), "GET /api/wifi/info HTTP/1.1\r\n\r\n");
  const double waited = std::chrono::duration<double>(steady_clock::now() - began).count();
  EXPECT_TRUE(info.starts_with("HTTP/1.1 200 OK")) << info;
  EXPECT_LT(waited, 0.5);

  std::size_t open = 0;
  for ([[maybe_unused]] const auto &entry :
       std::filesystem::directory_iterator("/proc/" + std::to_string(server.pid()) + "/fd"))
    ++open;
  EXPECT_LT(open, limits::max_connections + 64) << "descriptors held by the server";
  for (int fd : stalled)
    ::close(fd);
}

} // namespace
} // namespace garolan::wifi
