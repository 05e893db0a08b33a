// The writer thread starts with the first save; failures stay silent, as for any state file error.
#include "wifi/state_writer.hpp"

#include <system_error>

#include "platform/platform.hpp"

namespace garolan::wifi {
namespace {

void write_now(const std::filesystem::path &file, const std::string &text) {
  std::error_code ignored;
  std::filesystem::create_directories(file.parent_path(), ignored);
  (void)platform::write_file_safely(file, text);
}

} // namespace

StateFileWriter::~StateFileWriter() {
  {
    std::scoped_lock lock(m_mutex);
    m_stopping = true;
  }
  m_changed.notify_all();
  if (m_thread.joinable())
    m_thread.join();
}

void StateFileWriter::save(std::filesystem::path file, std::string text) {
  std::unique_lock lock(m_mutex);
  if (!m_thread.joinable()) {
    try {
      m_thread = std::thread([this] { run(); });
    } catch (const std::system_error &) {
      // No thread to spare: write on the caller's thread rather than not at all.
      lock.unlock();
      write_now(file, text);
      return;
    }
  }
  m_next.emplace(std::move(file), std::move(text));
  lock.unlock();
  m_changed.notify_all();
}

void StateFileWriter::flush() {
  std::unique_lock lock(m_mutex);
  m_changed.wait(lock, [this] { return !m_next && !m_writing; });
}

void StateFileWriter::run() {
  std::unique_lock lock(m_mutex);
  while (true) {
    m_changed.wait(lock, [this] { return m_next || m_stopping; });
    if (!m_next)
      return; // stopping with nothing left to write
    auto [file, text] = std::move(*m_next);
    m_next.reset();
    m_writing = true;
    lock.unlock();
    write_now(file, text);
    lock.lock();
    m_writing = false;
    m_changed.notify_all();
  }
}

} // namespace garolan::wifi
