// Shared Wi-Fi server state, created at start and kept for the life of the process. Everything
// in it sits behind one mutex; the running flag is atomic so the accept loop reads it lock-free.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "wifi/limits.hpp"

namespace garolan::wifi {

class WifiRuntime {
public:
  std::mutex &mutex() { return m_mutex; }

  // Address of the last start; these defaults are what the status shows before any start.
  std::string ip = "127.0.0.1";
  std::uint16_t port = limits::default_port;
  std::uint64_t revision = 1;

private:
  std::mutex m_mutex;
};

struct WifiShared {
  WifiRuntime runtime;
  std::atomic<bool> running{false};
};

} // namespace garolan::wifi
