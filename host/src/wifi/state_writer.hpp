// Writes the Wi-Fi state file off the request path, by group commit. A change hands over the
// state as it now is and gets a ticket; the writer thread writes the newest content safely
// (temporary file, flush to disk, rename) and then wakes every ticket that write covers. Changes
// that arrive while a write runs are written together by the next one: the disk sees one write per
// group, however many requests wait for it, and a request is answered only once its change is on
// disk.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "base/result.hpp"

namespace garolan::wifi {

class StateFileWriter {
public:
  // Builds the file's text; runs on the writer thread, so that a large state is serialised
  // without holding the state's lock.
  using Compose = std::function<std::string()>;

  StateFileWriter() = default;
  StateFileWriter(const StateFileWriter &) = delete;
  StateFileWriter &operator=(const StateFileWriter &) = delete;
  // Writes what is still waiting, then stops the thread.
  ~StateFileWriter();

  // Hands over the newest content of the file (it replaces any content not yet being written).
  // The ticket names it for wait().
  std::uint64_t save(std::filesystem::path file, Compose compose);
  // Waits until a write holding that content has ended: success once it is on disk, the system's
  // error when the write failed.
  Status wait(std::uint64_t ticket);
  // Waits until every content handed over so far is written (tests, and the end of the process).
  void flush();

private:
  struct Next {
    std::filesystem::path file;
    Compose compose;
    std::uint64_t ticket;
  };

  void run();
  // Writes one content and records the outcome; called without the lock.
  void write(const Next &next);

  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::optional<Next> m_next;
  std::uint64_t m_handed = 0;   // tickets given out
  std::uint64_t m_written = 0;  // every ticket up to this one is on disk
  std::uint64_t m_finished = 0; // every ticket up to this one had its write, well or not
  std::string m_last_error;
  bool m_writing = false;
  bool m_stopping = false;
  std::thread m_thread;
};

} // namespace garolan::wifi
