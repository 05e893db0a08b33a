// Writes the Wi-Fi state file off the request path, by group commit. A change asks for a write
// and gets a ticket; the writer thread takes one picture of the state for every change asked
// since its previous write, writes it safely (temporary file, flush to disk, rename) and then wakes
// every ticket that write covers. Changes that arrive while a write runs are written together by
// the next one: the disk sees one write per group, however many requests wait for it, and a
// request is answered only once its change is on disk.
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
  // The file and a function that builds its text; the text is built on the writer thread, off
  // the state's lock.
  struct Content {
    std::filesystem::path file;
    std::function<std::string()> text;
  };
  // Takes the picture of the state as it is; runs with the state's lock held. Nothing: no file.
  using Picture = std::function<std::optional<Content>()>;

  StateFileWriter() = default;
  StateFileWriter(const StateFileWriter &) = delete;
  StateFileWriter &operator=(const StateFileWriter &) = delete;
  // Writes what is still asked for, then stops the thread.
  ~StateFileWriter();

  // The lock of the state the pictures are taken of. With it, a save only marks the state
  // changed, and the writer takes the picture itself under that lock, once per group; without it
  // (a state that one thread uses alone) the picture is taken at each save.
  void guard_with(std::mutex &lock);

  // Asks for a write of the state as it now is; the caller holds the state's lock. The ticket
  // names this change for wait().
  std::uint64_t save(Picture picture);
  // Waits, without the state's lock, until a write holding the change has ended: success once it
  // is on disk, the system's error when the write failed.
  Status wait(std::uint64_t ticket);
  // Waits until every change asked for so far is written (tests, and the end of the process);
  // without the state's lock.
  void flush();

private:
  void run();
  // Writes one content, then records the outcome for the tickets it covers.
  void write(const std::optional<Content> &content, std::uint64_t covers);

  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::mutex *m_guard = nullptr;
  Picture m_picture;                // the newest, taken by the writer under m_guard
  std::optional<Content> m_content; // taken at the save, when there is no guard
  std::uint64_t m_handed = 0;       // tickets given out
  std::uint64_t m_taken = 0;        // tickets whose change a write has taken
  std::uint64_t m_written = 0;      // every ticket up to this one is on disk
  std::uint64_t m_finished = 0;     // every ticket up to this one had its write, well or not
  std::string m_last_error;
  bool m_stopping = false;
  std::thread m_thread;
};

} // namespace garolan::wifi
