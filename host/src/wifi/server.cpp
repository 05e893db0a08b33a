// The servers' connection handling over the socket layer: a non-blocking accept loop polled on a
// pause, and a pool of worker threads that each read one request, have it answered and write the
// answer, every step under its deadline.
#include "wifi/server.hpp"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "wifi/limits.hpp"
#include "wifi/sockets.hpp"

namespace garolan::wifi {
namespace {

using SteadyClock = std::chrono::steady_clock;

// The next read waits at most the per-read timeout, and never past the whole step's deadline.
net::Deadline next_read(net::Deadline step) {
  return std::min(step, SteadyClock::now() + limits::io_timeout);
}

// Reads until the head is complete; nothing when the client stalls, closes, overflows or is still
// sending its head at the deadline.
std::optional<std::string> read_head(net::Handle socket, std::size_t &head_size) {
  const net::Deadline deadline = SteadyClock::now() + limits::head_deadline;
  std::string buffer;
  char chunk[limits::read_chunk];
  while (buffer.size() <= limits::header_limit) {
    long got = net::receive_some(socket, chunk, sizeof chunk, next_read(deadline));
    if (got <= 0)
      return std::nullopt;
    // Only the bytes just read, and the three before them, can complete the terminator.
    const std::size_t from = buffer.size() < 3 ? 0 : buffer.size() - 3;
    buffer.append(chunk, static_cast<std::size_t>(got));
    if (auto end = head_end(std::string_view(buffer).substr(from))) {
      head_size = from + *end;
      return buffer;
    }
  }
  return std::nullopt;
}

void read_body(net::Handle socket, Request &request, std::string_view already) {
  request.body.append(already.substr(0, request.content_length));
  const net::Deadline deadline = SteadyClock::now() + transfer_time(request.content_length);
  char chunk[limits::read_chunk];
  while (request.body.size() < request.content_length) {
    std::size_t missing = request.content_length - request.body.size();
    long got =
        net::receive_some(socket, chunk, std::min(missing, sizeof chunk), next_read(deadline));
    if (got <= 0)
      return; // a short body is used as it is
    request.body.append(chunk, static_cast<std::size_t>(got));
  }
}

// Head, body and the body's shared tail in one gathered write, within the response's deadline.
// Write errors are ignored: the connection closes anyway.
void write_response(net::Handle socket, const Response &response) {
  const std::string head = response_head(response);
  std::vector<std::string_view> pieces{head, response.body};
  for (const auto &part : response.tail)
    pieces.emplace_back(*part);
  const net::Deadline deadline = SteadyClock::now() + transfer_time(response.body_size());
  (void)net::send_all(socket, pieces, deadline, limits::io_timeout);
}

// The connections of one accept loop. At most max_connections are alive; each is read and
// answered by one worker thread, started when first needed and then kept for the next connections.
// Workers and the loop share the pool, so it lives until the last connection is answered.
class ConnectionPool : public std::enable_shared_from_this<ConnectionPool> {
public:
  explicit ConnectionPool(Dispatcher dispatcher, BodyLimit body_limit = {})
      : m_dispatcher(std::move(dispatcher)), m_body_limit(std::move(body_limit)) {}

  // Queues the connection for a worker. When every slot is taken, the connection that has been
  // sending its request the longest is closed to make room (a dripping client is not worth a
  // phone's request); when all of them are being answered, the newcomer is closed at once.
  void admit(net::Accepted client) {
    std::unique_lock lock(m_mutex);
    if (m_live.size() - m_evicted >= limits::max_connections && !evict_oldest_receiving()) {
      lock.unlock();
      net::finish_socket(client.socket);
      return;
    }
    const std::uint64_t id = ++m_admitted;
    m_live.emplace(id, Live{client.socket});
    m_queue.push_back(Waiting{id, std::move(client)});
    if (m_queue.size() <= m_idle) {
      lock.unlock();
      m_ready.notify_one();
      return;
    }
    if (m_workers >= limits::max_connections)
      return; // an evicted connection's worker is about to be free
    ++m_workers;
    lock.unlock();
    try {
      std::thread([pool = shared_from_this()] { pool->work(); }).detach();
    } catch (const std::system_error &) {
      // No thread to spare: the connection waits for a worker that has one.
      std::scoped_lock relock(m_mutex);
      --m_workers;
    }
  }

  // No more connections: idle workers end, busy ones once the queue is empty.
  void stop() {
    {
      std::scoped_lock lock(m_mutex);
      m_stopping = true;
    }
    m_ready.notify_all();
  }

private:
  struct Live {
    net::Handle socket;
    bool receiving = true; // still sending its request: may be closed to make room
    bool evicted = false;
  };
  struct Waiting {
    std::uint64_t id;
    net::Accepted client;
  };

  // Caller holds the lock. The map is in order of admission, so the first match is the oldest.
  bool evict_oldest_receiving() {
    for (auto &[id, live] : m_live) {
      if (!live.receiving || live.evicted)
        continue;
      // Its worker is still to close it, so the handle cannot have been reused.
      net::interrupt(live.socket);
      live.evicted = true;
      ++m_evicted;
      return true;
    }
    return false;
  }

  void work() {
    std::unique_lock lock(m_mutex);
    while (true) {
      ++m_idle;
      m_ready.wait(lock, [this] { return !m_queue.empty() || m_stopping; });
      --m_idle;
      if (m_queue.empty()) {
        --m_workers;
        return;
      }
      Waiting next = std::move(m_queue.front());
      m_queue.pop_front();
      lock.unlock();
      serve(next.id, next.client);
      lock.lock();
      auto live = m_live.find(next.id);
      if (live->second.evicted)
        --m_evicted;
      m_live.erase(live);
      lock.unlock();
      net::finish_socket(next.client.socket);
      lock.lock();
    }
  }

  void serve(std::uint64_t id, const net::Accepted &client) {
    std::size_t head_size = 0;
    std::optional<std::string> buffer = read_head(client.socket, head_size);
    if (!buffer)
      return;
    std::optional<Request> request = parse_head(std::string_view(*buffer).substr(0, head_size));
    if (!request)
      return;
    if (m_body_limit) {
      if (request->declared_length > m_body_limit(*request)) {
        write_response(client.socket, text_response(413, "Corps de requête trop volumineux"));
        return;
      }
      request->content_length = static_cast<std::size_t>(request->declared_length);
      request->body.reserve(request->content_length);
    }
    read_body(client.socket, *request, std::string_view(*buffer).substr(head_size));
    request->peer = client.peer;
    {
      std::scoped_lock lock(m_mutex);
      Live &live = m_live.at(id);
      if (live.evicted)
        return;
      live.receiving = false;
    }
    if (std::optional<Response> response = m_dispatcher(*request))
      write_response(client.socket, *response);
  }

  const Dispatcher m_dispatcher;
  const BodyLimit m_body_limit;
  std::mutex m_mutex;
  std::condition_variable m_ready;
  std::map<std::uint64_t, Live> m_live;
  std::deque<Waiting> m_queue;
  std::uint64_t m_admitted = 0;
  std::size_t m_evicted = 0; // live connections already told to close
  std::size_t m_workers = 0;
  std::size_t m_idle = 0;
  bool m_stopping = false;
};

void run_accept_loop(Listener listener, const std::atomic<bool> &running,
                     const StillCurrent &still_current, std::shared_ptr<ConnectionPool> pool) {
  while (running.load() && (!still_current || still_current())) {
    bool idle = false;
    std::optional<net::Accepted> client = net::accept_client(listener.fd, idle);
    if (!client) {
      // The idle pause ends early when a client arrives, so a lone phone never waits for it.
      if (idle)
        net::wait_for_client(listener.fd, limits::accept_idle_pause);
      else
        std::this_thread::sleep_for(limits::accept_error_pause);
      continue;
    }
    pool->admit(std::move(*client));
  }
  pool->stop();
  close_listener(listener);
}

} // namespace

std::chrono::milliseconds transfer_time(std::size_t bytes) {
  return limits::transfer_base_time +
         std::chrono::milliseconds(bytes * 1000 / limits::transfer_min_bytes_per_second);
}

Result<net::Handle> bind_and_listen(const std::string &address, std::uint16_t port) {
  return net::listen_tcp(address, port, limits::listen_backlog);
}

Result<Listener> finish_listener(net::Handle socket) {
  Result<std::uint16_t> port = net::bound_port(socket);
  if (!port) {
    net::close_socket(socket);
    return failure("Adresse locale indisponible : " + port.error());
  }
  if (Status made = net::set_blocking(socket, false); !made) {
    net::close_socket(socket);
    return failure("Configuration socket impossible : " + made.error());
  }
  return Listener{socket, port.value()};
}

Result<Listener> open_listener(const std::string &address, std::uint16_t port) {
  Result<net::Handle> bound = bind_and_listen(address, port);
  if (!bound)
    return failure(bound.error());
  return finish_listener(bound.value());
}

void close_listener(Listener &listener) {
  net::close_socket(listener.fd);
  listener.fd = net::no_handle;
}

void accept_loop(Listener listener, const std::atomic<bool> &running, Dispatcher dispatcher) {
  accept_loop_while(listener, running, std::move(dispatcher), {});
}

void accept_loop_limited(Listener listener, const std::atomic<bool> &running, Dispatcher dispatcher,
                         BodyLimit body_limit) {
  run_accept_loop(listener, running, {},
                  std::make_shared<ConnectionPool>(std::move(dispatcher), std::move(body_limit)));
}

void accept_loop_while(Listener listener, const std::atomic<bool> &running, Dispatcher dispatcher,
                       StillCurrent still_current) {
  run_accept_loop(listener, running, std::move(still_current),
                  std::make_shared<ConnectionPool>(std::move(dispatcher)));
}

Dispatcher make_dispatcher(const assets::AssetStore &store, StaticOptions options, ApiRoutes api) {
  return
      [&store, options, api = std::move(api)](const Request &request) -> std::optional<Response> {
        if (request.method == "OPTIONS")
          return Response{204, "text/plain", {}};
        if (api.takes && api.takes(request))
          return api.answer(request);
        if (request.method == "GET" || request.method == "HEAD")
          return static_response(store, request.path, options);
        return text_response(405, "Method Not Allowed");
      };
}

} // namespace garolan::wifi
