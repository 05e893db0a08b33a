// Linux side of one instance per data folder: the XDG data folder and the lock file.
#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include "app/identity.hpp"
#include "app/instance.hpp"

namespace garolan::instance {

// As GLib's user data folder, which the window uses.
std::filesystem::path default_data_folder(const platform::Environment &environment) {
  std::filesystem::path base;
  if (auto data = environment.value("XDG_DATA_HOME")) {
    base = *data;
  } else if (auto home = environment.value("HOME")) {
    base = std::filesystem::path(*home) / ".local" / "share";
  } else if (const passwd *entry = ::getpwuid(::getuid()); entry && entry->pw_dir) {
    base = std::filesystem::path(entry->pw_dir) / ".local" / "share";
  } else {
    base = platform::temporary_folder(environment);
  }
  return base / window::storage_folder_name;
}

Status claim_folder(const std::filesystem::path &canonical) {
  const std::filesystem::path lock = canonical / lock_file_name;
  // Close-on-exec: the web view's helper processes must not inherit, and so keep, the lock.
  const int descriptor = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  // A folder where no lock can be taken (read-only, a file system without locks) is not refused
  // here: the web view reports a folder it cannot use, and a missing lock must not stop a start.
  if (descriptor < 0)
    return success();
  if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0)
    return success(); // kept open, so held, until the process ends
  const int error = errno;
  ::close(descriptor);
  if (error != EWOULDBLOCK)
    return success();
  return failure(std::string(identity::app_name) + " est déjà ouvert sur le dossier de données " +
                 platform::path_to_utf8(canonical) +
                 " : fermez l'autre fenêtre, ou choisissez un autre dossier avec --donnees.");
}

} // namespace garolan::instance
