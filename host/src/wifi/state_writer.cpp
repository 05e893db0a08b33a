// The writer thread starts with the first save. Each content written covers every ticket handed
// out before it, since a newer content holds every older change.
#include "wifi/state_writer.hpp"

#include <algorithm>
#include <system_error>

#include "platform/platform.hpp"

namespace garolan::wifi {

StateFileWriter::~StateFileWriter() {
  {
    std::scoped_lock lock(m_mutex);
    m_stopping = true;
  }
  m_changed.notify_all();
  if (m_thread.joinable())
    m_thread.join();
}

std::uint64_t StateFileWriter::save(std::filesystem::path file, Compose compose) {
  std::unique_lock lock(m_mutex);
  const std::uint64_t ticket = ++m_handed;
  Next next{std::move(file), std::move(compose), ticket};
  if (!m_thread.joinable()) {
    try {
      m_thread = std::thread([this] { run(); });
    } catch (const std::system_error &) {
      // No thread to spare: write on the caller's thread rather than not at all.
      lock.unlock();
      write(next);
      return ticket;
    }
  }
  m_next = std::move(next);
  lock.unlock();
  m_changed.notify_all();
  return ticket;
}

Status StateFileWriter::wait(std::uint64_t ticket) {
  std::unique_lock lock(m_mutex);
  m_changed.wait(lock, [&] { return m_finished >= ticket; });
  if (m_written >= ticket)
    return success();
  return failure(m_last_error);
}

void StateFileWriter::flush() {
  std::unique_lock lock(m_mutex);
  m_changed.wait(lock, [this] { return !m_next && !m_writing; });
}

void StateFileWriter::write(const Next &next) {
  std::error_code ignored;
  std::filesystem::create_directories(next.file.parent_path(), ignored);
  Status written = platform::write_file_safely(next.file, next.compose());
  {
    std::scoped_lock lock(m_mutex);
    m_finished = std::max(m_finished, next.ticket);
    if (written)
      m_written = std::max(m_written, next.ticket);
    else
      m_last_error = written.error();
  }
  m_changed.notify_all();
}

void StateFileWriter::run() {
  std::unique_lock lock(m_mutex);
  while (true) {
    m_changed.wait(lock, [this] { return m_next || m_stopping; });
    if (!m_next)
      return; // stopping with nothing left to write
    Next next = std::move(*m_next);
    m_next.reset();
    m_writing = true;
    lock.unlock();
    write(next);
    lock.lock();
    m_writing = false;
    m_changed.notify_all();
  }
}

} // namespace garolan::wifi
