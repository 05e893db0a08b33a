// Writes the Wi-Fi state file off the request path. Each save hands over the whole new content;
// a background thread writes it safely (temporary file, flush to disk, rename). Saves that arrive
// while a write is under way are merged: only the newest content is written next, so the file
// always ends equal to the last save, and no request waits for the disk.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace garolan::wifi {

class StateFileWriter {
public:
  StateFileWriter() = default;
  StateFileWriter(const StateFileWriter &) = delete;
  StateFileWriter &operator=(const StateFileWriter &) = delete;
  // Writes what is still waiting, then stops the thread.
  ~StateFileWriter();

  void save(std::filesystem::path file, std::string text);
  // Waits until every content handed over so far is on disk (tests, and the end of the process).
  void flush();

private:
  void run();

  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::optional<std::pair<std::filesystem::path, std::string>> m_next;
  bool m_writing = false;
  bool m_stopping = false;
  std::thread m_thread;
};

} // namespace garolan::wifi
