// Linux implementation of the platform layer: XDG folders, POSIX file writes, a detached opener
// started without a shell, and the systemd/D-Bus machine identifier.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/text.hpp"
#include "platform/internal.hpp"
#include "platform/platform.hpp"

extern char **environ;

namespace garolan::platform {
namespace {

std::string error_text(int code) { return std::generic_category().message(code); }

// Returns 0 or the errno of the failed write; a short write (a signal, a size limit) is resumed.
int write_all(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR)
        continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

// Makes the rename itself durable. A folder that refuses fsync still holds the new file.
void sync_folder(const std::filesystem::path &folder) {
  const int descriptor =
      ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0)
    return;
  ::fsync(descriptor);
  ::close(descriptor);
}

class SpawnSettings {
public:
  SpawnSettings() {
    m_status = posix_spawn_file_actions_init(&m_actions);
    if (m_status != 0)
      return;
    m_actions_ready = true;
    m_status = posix_spawnattr_init(&m_attributes);
    if (m_status != 0)
      return;
    m_attributes_ready = true;
    // The opener outlives nothing of ours: no terminal, no inherited output, its own session so a
    // signal to the app's process group does not reach the browser it starts.
    for (int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
      const int mode = descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY;
      if (m_status == 0)
        m_status = posix_spawn_file_actions_addopen(&m_actions, descriptor, "/dev/null", mode, 0);
    }
    // Signals the app ignores or blocks (SIGPIPE for the Wi-Fi server) must not stay so in the
    // programs the opener starts.
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    if (m_status == 0)
      m_status = posix_spawnattr_setsigmask(&m_attributes, &none);
    if (m_status == 0)
      m_status = posix_spawnattr_setsigdefault(&m_attributes, &all);
    if (m_status == 0)
      m_status = posix_spawnattr_setflags(
          &m_attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnSettings() {
    if (m_attributes_ready)
      posix_spawnattr_destroy(&m_attributes);
    if (m_actions_ready)
      posix_spawn_file_actions_destroy(&m_actions);
  }
  SpawnSettings(const SpawnSettings &) = delete;
  SpawnSettings &operator=(const SpawnSettings &) = delete;

  int status() const { return m_status; }
  const posix_spawn_file_actions_t *actions() const { return &m_actions; }
  const posix_spawnattr_t *attributes() const { return &m_attributes; }

private:
  posix_spawn_file_actions_t m_actions{};
  posix_spawnattr_t m_attributes{};
  bool m_actions_ready = false;
  bool m_attributes_ready = false;
  int m_status = 0;
};

// Nobody waits for the opener, yet an unreaped child stays a zombie until the app ends.
void reap_in_background(pid_t child) {
  try {
    std::thread([child] {
      while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::system_error &) {
    // No thread to spare: the opener still runs; it is reaped when the app exits.
  }
}

Status run_opener(const std::string &target, const Environment &environment) {
  const std::string program = environment.value(opener_override_env).value_or(linux_opener);
  SpawnSettings settings;
  if (settings.status() != 0)
    return failure(error_text(settings.status()));
  std::vector<char> program_text(program.begin(), program.end());
  program_text.push_back('\0');
  std::vector<char> target_text(target.begin(), target.end());
  target_text.push_back('\0');
  char *argv[] = {program_text.data(), target_text.data(), nullptr};
  pid_t child = 0;
  const int status = posix_spawnp(&child, program_text.data(), settings.actions(),
                                  settings.attributes(), argv, environ);
  if (status != 0)
    return failure(error_text(status));
  reap_in_background(child);
  return success();
}

std::string read_start(const std::filesystem::path &file) {
  // A machine id is 33 bytes; a misplaced large file must not be read whole.
  constexpr std::size_t limit = 4096;
  const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0)
    return {};
  std::string text(limit, '\0');
  std::size_t size = 0;
  while (size < limit) {
    const ssize_t count = ::read(descriptor, text.data() + size, limit - size);
    if (count < 0 && errno == EINTR)
      continue;
    if (count <= 0)
      break;
    size += static_cast<std::size_t>(count);
  }
  ::close(descriptor);
  text.resize(size);
  return text;
}

} // namespace

Environment process_environment() {
  return Environment{[](std::string_view name) -> std::optional<std::string> {
    const char *found = std::getenv(std::string(name).c_str());
    if (found == nullptr)
      return std::nullopt;
    return std::string(found);
  }};
}

std::filesystem::path path_from_utf8(std::string_view text) { return std::string(text); }

std::string path_to_utf8(const std::filesystem::path &path) { return path.native(); }

std::filesystem::path temporary_folder(const Environment &environment) {
  // Read through the injected environment, not temp_directory_path(), which asks the process.
  if (auto folder = environment.value("TMPDIR"))
    return *folder;
  return "/tmp";
}

std::filesystem::path documents_folder(const Environment &environment) {
  // USERPROFILE first: a user who sets it (as on Windows) chooses where documents go.
  if (auto profile = environment.value("USERPROFILE"))
    return std::filesystem::path(*profile) / "Documents";
  if (auto documents = environment.value("XDG_DOCUMENTS_DIR"))
    return *documents;
  if (auto home = environment.value("HOME"))
    return std::filesystem::path(*home) / "Documents";
  if (auto local = environment.value("LOCALAPPDATA"))
    return *local;
  return temporary_folder(environment);
}

std::filesystem::path local_app_data_folder(const Environment &environment) {
  if (auto local = environment.value("LOCALAPPDATA"))
    return *local;
  if (auto data = environment.value("XDG_DATA_HOME"))
    return *data;
  if (auto home = environment.value("HOME"))
    return std::filesystem::path(*home) / ".local" / "share";
  return temporary_folder(environment);
}

Status write_file_safely(const std::filesystem::path &target, std::string_view bytes) {
  if (!target.has_filename())
    return failure(error_text(EISDIR));
  std::filesystem::path temporary;
  int descriptor = -1;
  for (int attempt = 0; attempt < 16 && descriptor < 0; ++attempt) {
    temporary = detail::temporary_sibling(target, detail::current_process_id());
    descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0 && errno != EEXIST)
      return failure(error_text(errno));
  }
  if (descriptor < 0)
    return failure(error_text(EEXIST));

  int error = write_all(descriptor, bytes);
  if (error == 0 && ::fsync(descriptor) != 0)
    error = errno;
  // close() reports delayed write errors on some file systems (NFS): they count as failures.
  if (::close(descriptor) != 0 && error == 0)
    error = errno;
  if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0)
    error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return failure(error_text(error));
  }
  sync_folder(target.parent_path());
  return success();
}

namespace detail {
std::uint64_t current_process_id() { return static_cast<std::uint64_t>(::getpid()); }
} // namespace detail

namespace {
sigset_t stop_signals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  return signals;
}
} // namespace

void prepare_stop_wait() {
  const sigset_t signals = stop_signals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

void wait_for_stop() {
  const sigset_t signals = stop_signals();
  int received = 0;
  sigwait(&signals, &received);
}

Status secure_random(std::span<unsigned char> bytes) {
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t got = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      return failure(error_text(errno));
    filled += static_cast<std::size_t>(got);
  }
  return success();
}

Status raise_descriptor_limit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
    return failure(error_text(errno));
  if (limit.rlim_cur == limit.rlim_max)
    return success();
  limit.rlim_cur = limit.rlim_max;
  if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
    return failure(error_text(errno));
  return success();
}

bool has_desktop_session(const Environment &environment) {
  return environment.value("DISPLAY") || environment.value("WAYLAND_DISPLAY");
}

Status open_link(std::string_view link, const Environment &environment) {
  return run_opener(std::string(link), environment);
}

Status open_file(const std::filesystem::path &file, const Environment &environment) {
  return run_opener(file.native(), environment);
}

std::string machine_source_from_files(std::span<const std::filesystem::path> candidates) {
  for (const auto &file : candidates) {
    std::string identifier(trim_ascii_blanks(read_start(file)));
    if (!identifier.empty())
      return identifier;
  }
  return std::string(machine_source_fallback);
}

std::string machine_source() { return machine_source_from_files(default_machine_id_files); }

} // namespace garolan::platform
