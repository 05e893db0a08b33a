// The listener's limits over real sockets on 127.0.0.1: the cap on live connections (a dripping
// client gives way to a real request; a busy server closes the newcomer at once), the deadline of
// a request head, the deadline of a response, and the listen backlog.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <condition_variable>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <set>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "fixture_assets.hpp"
#include "wifi/limits.hpp"
#include "wifi/server.hpp"
#include "wifi_support.hpp"

namespace garolan::wifi {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// What "at once" means for a freed slot: under ASan and UBSan every call is several times slower.
#ifdef GAROLAN_SANITIZED
constexpr double prompt_answer_s = 0.5;
#else
constexpr double prompt_answer_s = 0.1;
#endif
using wifi::testing::connect_loopback;
using wifi::testing::http_body;
using wifi::testing::read_to_end;

double seconds_since(steady_clock::time_point start) {
  return std::chrono::duration<double>(steady_clock::now() - start).count();
}

void send_text(int fd, const std::string &text) {
  ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
}

// Waits until the server closes the connection: what it wrote before, or nothing at the time
// limit (the connection is then still open).
std::optional<std::string> wait_for_close(int fd, milliseconds limit) {
  std::string received;
  const auto until = steady_clock::now() + limit;
  while (steady_clock::now() < until) {
    pollfd waiting{fd, POLLIN, 0};
    if (::poll(&waiting, 1, 20) <= 0)
      continue;
    char buffer[4096];
    ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    if (got <= 0)
      return received;
    received.append(buffer, static_cast<std::size_t>(got));
  }
  return std::nullopt;
}

// A server whose "/attente?<n>" requests wait until the test lets request n go (or all of them),
// and whose "/gros" answer is large; anything else answers "ok".
class Limits : public ::testing::Test {
protected:
  static constexpr std::size_t large_body = 256 * 1024;

  void SetUp() override {
    auto opened = open_listener("127.0.0.1", 0);
    ASSERT_TRUE(opened) << opened.error();
    m_port = opened.value().port;
    m_running = true;
    Dispatcher dispatcher = [this](const Request &request) -> std::optional<Response> {
      if (request.path == "/attente") {
        std::unique_lock lock(m_mutex);
        ++m_waiting;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_all_released || m_released.contains(request.query); });
        --m_waiting;
      }
      if (request.path == "/gros")
        return text_response(200, std::string(large_body, 'x'));
      return text_response(200, "ok");
    };
    m_thread = std::thread(accept_loop, opened.value(), std::cref(m_running), dispatcher);
  }
  void TearDown() override {
    {
      std::scoped_lock lock(m_mutex);
      m_all_released = true;
    }
    m_changed.notify_all();
    m_running = false;
    m_thread.join();
    for (int fd : m_clients)
      ::close(fd);
  }

  void release(const std::string &request) {
    {
      std::scoped_lock lock(m_mutex);
      m_released.insert(request);
    }
    m_changed.notify_all();
  }
  bool wait_for_waiting(int count) {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_waiting == count; });
  }
  int client() {
    int fd = connect_loopback(m_port);
    m_clients.push_back(fd);
    return fd;
  }
  // A whole request answered: the time it took and what came back.
  std::pair<double, std::string> timed_request(const std::string &path) {
    const auto start = steady_clock::now();
    int fd = connect_loopback(m_port);
    send_text(fd, "GET " + path + " HTTP/1.1\r\n\r\n");
    std::string answer = read_to_end(fd);
    return {seconds_since(start), answer};
  }

  std::atomic<bool> m_running{false};
  std::uint16_t m_port = 0;
  std::thread m_thread;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  int m_waiting = 0;
  std::set<std::string> m_released;
  bool m_all_released = false;
  std::vector<int> m_clients;
};

TEST_F(Limits, BusyToTheCapTheNewcomerIsClosedAtOnceThenServedOnceASlotFrees) {
  const int cap = static_cast<int>(limits::max_connections);
  std::vector<int> busy;
  for (int i = 0; i < cap; ++i) {
    busy.push_back(client());
    send_text(busy.back(), "GET /attente?" + std::to_string(i) + " HTTP/1.1\r\n\r\n");
  }
  ASSERT_TRUE(wait_for_waiting(cap)) << "every slot is being answered";

  int newcomer = client();
  ASSERT_GE(newcomer, 0);
  send_text(newcomer, "GET / HTTP/1.1\r\n\r\n");
  std::optional<std::string> refused = wait_for_close(newcomer, milliseconds(1000));
  ASSERT_TRUE(refused) << "closed at once, not left waiting";
  EXPECT_EQ(*refused, "");

  release("0");
  std::string freed = read_to_end(busy.front());
  m_clients.erase(m_clients.begin());
  EXPECT_TRUE(freed.ends_with("\r\n\r\nok")) << freed;
  auto [took, answer] = timed_request("/");
  EXPECT_TRUE(answer.ends_with("\r\n\r\nok")) << answer;
  EXPECT_LT(took, prompt_answer_s) << "a freed slot serves the next request at once";
}

TEST_F(Limits, ClientsStillSendingTheirRequestGiveWayToARealOne) {
  const int cap = static_cast<int>(limits::max_connections);
  std::vector<int> dripping;
  for (int i = 0; i < cap; ++i) {
    dripping.push_back(client());
    send_text(dripping.back(), "G");
  }
  std::this_thread::sleep_for(milliseconds(300)); // all accepted, every slot taken

  auto [took, answer] = timed_request("/");
  EXPECT_TRUE(answer.ends_with("\r\n\r\nok")) << answer;
  EXPECT_LT(took, prompt_answer_s);
  std::optional<std::string> oldest = wait_for_close(dripping.front(), milliseconds(1000));
  ASSERT_TRUE(oldest) << "the one dripping the longest made room";
  EXPECT_EQ(*oldest, "");
  EXPECT_FALSE(wait_for_close(dripping.back(), milliseconds(50))) << "the newest still waits";
}

TEST_F(Limits, AHeadDrippedSlowerThanTheDeadlineIsClosedWithoutReply) {
  int fd = client();
  const std::string head = "GET / HTTP/1.1\r\nX-Lent: " + std::string(100, 'a') + "\r\n\r\n";
  const auto start = steady_clock::now();
  std::optional<std::string> closed;
  for (char byte : head) {
    // Each byte well within the per-read timeout: only the whole head's deadline ends it.
    send_text(fd, std::string(1, byte));
    closed = wait_for_close(fd, milliseconds(700));
    if (closed)
      break;
  }
  const double waited = seconds_since(start);
  ASSERT_TRUE(closed) << "still open after " << waited << " s";
  EXPECT_EQ(*closed, "");
  const double deadline = std::chrono::duration<double>(limits::head_deadline).count();
  EXPECT_GT(waited, deadline - 0.5);
  EXPECT_LT(waited, deadline + 1.5);
}

TEST_F(Limits, AClientThatReadsGetsALargeAnswerWhole) {
  auto [took, answer] = timed_request("/gros");
  EXPECT_EQ(http_body(answer).size(), large_body);
}

// A response's writing ends at its deadline however steadily the client reads, and after the
// per-write timeout when the client reads nothing. The server's side of a real connection keeps a
// small send buffer here, so that the kernel cannot take the whole answer at once.
TEST(SendAll, StopsAtTheDeadlineOrAfterAStall) {
  struct Case {
    const char *name;
    milliseconds read_pause; // between reads of 1 KiB; 0: never reads
    milliseconds deadline;
    milliseconds stall;
    double expected_seconds;
  };
  const Case cases[] = {
      {"slow steady reader", milliseconds(100), milliseconds(2000), milliseconds(5000), 2.0},
      {"reader that stalls", milliseconds(0), milliseconds(60000), milliseconds(1000), 1.0},
  };
  for (const Case &c : cases) {
    Result<Listener> opened = open_listener("127.0.0.1", 0);
    ASSERT_TRUE(opened);
    Listener listener = opened.value();
    int client = ::socket(AF_INET, SOCK_STREAM, 0);
    int small = 4096;
    ::setsockopt(client, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(listener.port);
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    net::wait_for_client(listener.fd, milliseconds(1000));
    bool idle = false;
    std::optional<net::Accepted> accepted = net::accept_client(listener.fd, idle);
    ASSERT_TRUE(accepted) << c.name;
    EXPECT_EQ(accepted->peer, "127.0.0.1");
    int server_buffer = 8192;
    ::setsockopt(accepted->socket, SOL_SOCKET, SO_SNDBUF, &server_buffer, sizeof server_buffer);

    std::atomic<bool> reading{true};
    std::thread reader([&] {
      while (reading && c.read_pause.count() > 0) {
        char buffer[1024];
        if (::recv(client, buffer, sizeof buffer, MSG_DONTWAIT) == 0)
          return;
        std::this_thread::sleep_for(c.read_pause);
      }
    });
    const std::string body(1024 * 1024, 'x');
    const std::string_view pieces[] = {body};
    const auto start = steady_clock::now();
    const bool sent = net::send_all(accepted->socket, pieces, start + c.deadline, c.stall);
    const double waited = seconds_since(start);
    reading = false;
    reader.join();
    EXPECT_FALSE(sent) << c.name;
    EXPECT_GT(waited, c.expected_seconds - 0.1) << c.name;
    EXPECT_LT(waited, c.expected_seconds + 1.0) << c.name;
    net::finish_socket(accepted->socket);
    ::close(client);
    close_listener(listener);
  }
}

// A body or response may take the base time plus its size at the minimum rate.
TEST(SendAll, TransferTimeGrowsWithTheSize) {
  EXPECT_EQ(transfer_time(0), limits::transfer_base_time);
  EXPECT_EQ(transfer_time(limits::transfer_min_bytes_per_second * 90),
            limits::transfer_base_time + std::chrono::seconds(90));
}

// The backlog holds a burst of connections that the loop has not accepted yet: none of them waits
// for a SYN retry.
TEST(Listener, BacklogTakesTheSystemsMaximum) {
  std::ifstream file("/proc/sys/net/core/somaxconn");
  int system_maximum = 0;
  if (!(file >> system_maximum) || system_maximum < 300)
    GTEST_SKIP() << "the system's backlog maximum is small here";
  const int burst = std::min(system_maximum, 600);
  Result<net::Handle> listener = bind_and_listen("127.0.0.1", 0);
  ASSERT_TRUE(listener);
  Result<std::uint16_t> port = net::bound_port(listener.value());
  ASSERT_TRUE(port);

  std::vector<pollfd> connecting;
  for (int i = 0; i < burst; ++i) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port.value());
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    connecting.push_back({fd, POLLOUT, 0});
  }
  std::this_thread::sleep_for(milliseconds(300)); // far below the first SYN retry (1 s)
  ::poll(connecting.data(), connecting.size(), 0);
  int connected = 0;
  for (const pollfd &entry : connecting) {
    int error = -1;
    socklen_t length = sizeof error;
    ::getsockopt(entry.fd, SOL_SOCKET, SO_ERROR, &error, &length);
    if ((entry.revents & POLLOUT) != 0 && error == 0)
      ++connected;
    ::close(entry.fd);
  }
  net::close_socket(listener.value());
  EXPECT_EQ(connected, burst);
}

} // namespace
} // namespace garolan::wifi
