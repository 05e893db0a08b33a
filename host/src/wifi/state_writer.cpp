// The writer thread starts with the first save. A picture holds every change asked for before it
// was taken, so each write covers every ticket handed out up to that moment. Lock order: the
// state's lock, then the writer's own.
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

void StateFileWriter::guard_with(std::mutex &lock) {
  std::scoped_lock own(m_mutex);
  m_guard = &lock;
}

std::uint64_t StateFileWriter::save(Picture picture) {
  std::unique_lock lock(m_mutex);
  const std::uint64_t ticket = ++m_handed;
  if (m_guard == nullptr)
    m_content = picture();
  else
    m_picture = std::move(picture);
  if (!m_thread.joinable()) {
    try {
      m_thread = std::thread([this] { run(); });
    } catch (const std::system_error &) {
      // No thread to spare: write on the caller's thread, which holds the state's lock, rather
      // than not at all.
      std::optional<Content> content = m_guard == nullptr ? std::move(m_content) : m_picture();
      m_taken = ticket;
      lock.unlock();
      write(content, ticket);
      return ticket;
    }
  }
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
  const std::uint64_t asked = m_handed;
  m_changed.wait(lock, [&] { return m_finished >= asked; });
}

void StateFileWriter::write(const std::optional<Content> &content, std::uint64_t covers) {
  Status written = success();
  if (content) {
    std::error_code ignored;
    std::filesystem::create_directories(content->file.parent_path(), ignored);
    written = platform::write_file_safely(content->file, content->text());
  }
  {
    std::scoped_lock lock(m_mutex);
    m_finished = std::max(m_finished, covers);
    if (written)
      m_written = std::max(m_written, covers);
    else
      m_last_error = written.error();
  }
  m_changed.notify_all();
}

void StateFileWriter::run() {
  std::unique_lock lock(m_mutex);
  while (true) {
    m_changed.wait(lock, [this] { return m_handed > m_taken || m_stopping; });
    if (m_handed == m_taken)
      return; // stopping with nothing left to write
    std::optional<Content> content;
    std::uint64_t covers = 0;
    if (m_guard == nullptr) {
      content = std::move(m_content);
      m_content.reset();
      covers = m_handed;
    } else {
      // The picture is taken under the state's lock, which comes first: let go of ours meanwhile.
      std::mutex &guard = *m_guard;
      lock.unlock();
      std::scoped_lock state(guard);
      lock.lock();
      content = m_picture();
      covers = m_handed;
    }
    m_taken = covers;
    lock.unlock();
    write(content, covers);
    lock.lock();
  }
}

} // namespace garolan::wifi
