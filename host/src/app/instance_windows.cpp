// Windows side of one instance per data folder: the local app-data folder and a named mutex.
#include <windows.h>

#include "app/identity.hpp"
#include "app/instance.hpp"
#include "base/product.hpp"

namespace garolan::instance {

std::filesystem::path default_data_folder(const platform::Environment &environment) {
  return platform::local_app_data_folder(environment) / window::storage_folder_name;
}

Status claim_folder(const std::filesystem::path &canonical) {
  // Windows paths ignore case: C:\Users and c:\users are one folder, so one mutex.
  std::wstring text = canonical.wstring();
  CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
  const std::string key = folder_key(std::filesystem::path(text));
  // The session's namespace: the data folder belongs to the signed-in person.
  const std::string name = std::string("Local\\") + product::package_id + "." + key;
  const std::wstring wide(name.begin(), name.end()); // ASCII only
  // Never closed: the system releases it when the process ends, however it ends.
  HANDLE mutex = CreateMutexW(nullptr, FALSE, wide.c_str());
  if (mutex == nullptr)
    return success(); // no mutex, no guard; a start is not refused for it
  if (GetLastError() != ERROR_ALREADY_EXISTS)
    return success();
  CloseHandle(mutex);
  return failure(std::string(identity::app_name) + " est déjà ouvert sur le dossier de données " +
                 platform::path_to_utf8(canonical));
}

} // namespace garolan::instance
