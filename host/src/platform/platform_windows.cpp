// Windows implementation of the platform layer: profile folders, Win32 file writes, the shell's
// default handler, and the MachineGuid of the registry. The build compiles it on Windows only.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <bcrypt.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "base/text.hpp"
#include "platform/internal.hpp"
#include "platform/platform.hpp"

namespace garolan::platform {
namespace {

// Converts in two passes: the first call, given no buffer, returns the needed length, and the
// second fills a string of exactly that size. Both empty input and a failed measurement return an
// empty string.
std::wstring to_wide(std::string_view text) {
  if (text.empty())
    return {};
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (size <= 0)
    return {};
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

// Unpaired surrogates (legal in NTFS names) become U+FFFD instead of failing the conversion.
std::string to_utf8(std::wstring_view wide) {
  if (wide.empty())
    return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr);
  if (size <= 0)
    return {};
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size,
                      nullptr, nullptr);
  return text;
}

// The system's own message, in the user's language, without the trailing line break.
std::string error_text(DWORD code) {
  wchar_t *buffer = nullptr;
  // With ALLOCATE_BUFFER, the system allocates the text and writes its pointer through the cast
  // argument, which is why LocalFree follows. Language 0 lets the system choose its default lookup
  // order. A code with no message gets the "Erreur système <code>" text instead.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
  if (length == 0 || buffer == nullptr)
    return "Erreur système " + std::to_string(code);
  std::string text(trim_ascii_blanks(to_utf8(std::wstring_view(buffer, length))));
  LocalFree(buffer);
  return text;
}

Status write_all(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    // WriteFile takes a DWORD count, so each call writes at most 1 GiB. The loop then advances by
    // however many bytes were actually written.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr))
      return failure(error_text(GetLastError()));
    bytes.remove_prefix(written);
  }
  return success();
}

Status shell_open(const std::wstring &target) {
  // ShellExecuteEx hands the target to its registered handler as one item; no cmd line exists
  // that a crafted link could extend. The shell wants COM on the calling thread.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  // NOASYNC makes the call finish launching before it returns, which matters because COM is
  // released right after. NO_UI suppresses error dialogs so that a failure comes back as text.
  info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = L"open";
  info.lpFile = target.c_str();
  info.nShow = SW_SHOWNORMAL;
  const BOOL started = ShellExecuteExW(&info);
  // The error code is read before CoUninitialize, which could otherwise overwrite it.
  const DWORD code = started ? ERROR_SUCCESS : GetLastError();
  // Both S_OK and S_FALSE count as succeeded and each needs its own CoUninitialize. A failure,
  // such as an apartment already set to another mode, must not be balanced.
  if (SUCCEEDED(com))
    CoUninitialize();
  if (!started)
    return failure(error_text(code));
  return success();
}

// One argument of a command line as the C runtime splits it back: quoted, with the backslashes
// before a quote (and before the closing one) doubled.
std::wstring quoted_argument(std::wstring_view argument) {
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');
  out += L'"';
  return out;
}

// The test opener: the program gets the target as its one argument, and is left to run.
Status run_opener(const std::string &program, const std::wstring &target) {
  // CreateProcessW may modify the command line, so it gets the string's mutable buffer. With no
  // application name, the first quoted token is looked up as the program.
  std::wstring line = quoted_argument(to_wide(program)) + L" " + quoted_argument(target);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // No handles are inherited, and CREATE_NO_WINDOW keeps a console program from opening a console
  // window.
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                      nullptr, &startup, &process))
    return failure(error_text(GetLastError()));
  // Both handles are closed right away. The process keeps running, and nothing waits for it.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return success();
}

std::optional<std::filesystem::path> known_local_app_data() {
  PWSTR folder = nullptr;
  // The returned buffer is freed whether or not the call succeeded, and freeing a null pointer
  // does nothing.
  const HRESULT found = SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &folder);
  std::optional<std::filesystem::path> result;
  if (SUCCEEDED(found) && folder != nullptr)
    result = std::filesystem::path(folder);
  CoTaskMemFree(folder);
  return result;
}

} // namespace

Environment process_environment() {
  return Environment{[](std::string_view name) -> std::optional<std::string> {
    // The wide variant: the narrow one answers in the ANSI code page, not UTF-8.
    const wchar_t *found = _wgetenv(to_wide(name).c_str());
    if (found == nullptr)
      return std::nullopt;
    return to_utf8(found);
  }};
}

// Building the path from a wide string keeps non-ASCII characters intact; a narrow string would be
// read in the ANSI code page.
std::filesystem::path path_from_utf8(std::string_view text) { return to_wide(text); }

std::string path_to_utf8(const std::filesystem::path &path) { return to_utf8(path.native()); }

std::filesystem::path temporary_folder(const Environment &environment) {
  if (auto folder = environment.value("TMP"))
    return path_from_utf8(*folder);
  if (auto folder = environment.value("TEMP"))
    return path_from_utf8(*folder);
  // This runs only when neither variable is set. It asks the process itself instead of the
  // injected environment.
  std::error_code error;
  std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (!error)
    return folder;
  // The last resort is the Windows folder followed by "Temp".
  wchar_t windows[MAX_PATH];
  const UINT length = GetWindowsDirectoryW(windows, MAX_PATH);
  return std::filesystem::path(std::wstring(windows, length)) / L"Temp";
}

std::filesystem::path documents_folder(const Environment &environment) {
  if (auto profile = environment.value("USERPROFILE"))
    return path_from_utf8(*profile) / L"Documents";
  if (auto local = environment.value("LOCALAPPDATA"))
    return path_from_utf8(*local);
  return temporary_folder(environment);
}

std::filesystem::path local_app_data_folder(const Environment &environment) {
  if (auto local = environment.value("LOCALAPPDATA"))
    return path_from_utf8(*local);
  if (auto known = known_local_app_data())
    return *known;
  return temporary_folder(environment);
}

Status write_file_safely(const std::filesystem::path &target, std::string_view bytes) {
  if (!target.has_filename())
    return failure(error_text(ERROR_PATH_NOT_FOUND));
  std::filesystem::path temporary;
  HANDLE file = INVALID_HANDLE_VALUE;
  // CREATE_NEW fails with ERROR_FILE_EXISTS when a name is taken, and the next attempt gets a new
  // name from the counter. Any other error stops at once. Sixteen collisions in a row end with
  // ERROR_FILE_EXISTS.
  for (int attempt = 0; attempt < 16 && file == INVALID_HANDLE_VALUE; ++attempt) {
    temporary = detail::temporary_sibling(target, detail::current_process_id());
    // A share mode of 0 keeps any other opener out while the temporary file is being written.
    file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    const DWORD code = file == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    if (code != ERROR_SUCCESS && code != ERROR_FILE_EXISTS)
      return failure(error_text(code));
  }
  if (file == INVALID_HANDLE_VALUE)
    return failure(error_text(ERROR_FILE_EXISTS));

  Status written = write_all(file, bytes);
  // The bytes reach the disk before the rename, so the target is never replaced by data still in
  // the cache.
  if (written && !FlushFileBuffers(file))
    written = failure(error_text(GetLastError()));
  // The handle was opened without sharing, so it is closed before the move.
  CloseHandle(file);
  // REPLACE_EXISTING overwrites the target. WRITE_THROUGH returns only once the move is flushed,
  // which stands in for a separate folder sync.
  if (written && !MoveFileExW(temporary.c_str(), target.c_str(),
                              MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    written = failure(error_text(GetLastError()));
  // Every failure, including a failed move, removes the temporary file so that it does not linger
  // beside the target.
  if (!written)
    DeleteFileW(temporary.c_str());
  return written;
}

namespace detail {
std::uint64_t current_process_id() { return GetCurrentProcessId(); }
} // namespace detail

namespace {
// Shared by the console handler, which the system runs on its own thread, and by wait_for_stop.
std::mutex stop_mutex;
std::condition_variable stop_signalled;
bool stop_requested = false;

// Returning TRUE marks the event as handled, so the default handler that ends the process does not
// run after it.
BOOL WINAPI on_console_event(DWORD) {
  {
    std::lock_guard lock(stop_mutex);
    stop_requested = true;
  }
  stop_signalled.notify_all();
  return TRUE;
}
} // namespace

void prepare_stop_wait() { SetConsoleCtrlHandler(on_console_event, TRUE); }

void wait_for_stop() {
  std::unique_lock lock(stop_mutex);
  // The predicate covers both spurious wakeups and an event that arrived before waiting began,
  // because the flag stays true.
  stop_signalled.wait(lock, [] { return stop_requested; });
}

Status secure_random(std::span<unsigned char> bytes) {
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    // BCryptGenRandom takes a ULONG length, so requests are split into chunks of at most 1 GiB.
    const ULONG chunk = static_cast<ULONG>(std::min<std::size_t>(bytes.size() - filled, 1u << 30));
    const NTSTATUS status =
        BCryptGenRandom(nullptr, bytes.data() + filled, chunk, BCRYPT_USE_SYSTEM_PREFERRED_RNG);
    // A negative NTSTATUS is an error.
    if (status < 0)
      return failure("BCryptGenRandom a échoué (" + std::to_string(status) + ")");
    filled += chunk;
  }
  return success();
}

Status raise_descriptor_limit() { return success(); }

bool has_desktop_session(const Environment &) { return true; }

Status open_link(std::string_view link, const Environment &environment) {
  // A set override takes precedence, and the program receives the target through a quoted command
  // line instead of the shell.
  if (std::optional<std::string> opener = environment.value(opener_override_env))
    return run_opener(*opener, to_wide(link));
  return shell_open(to_wide(link));
}

Status open_file(const std::filesystem::path &file, const Environment &environment) {
  if (std::optional<std::string> opener = environment.value(opener_override_env))
    return run_opener(*opener, file.native());
  return shell_open(file.native());
}

std::string machine_source() {
  // The 64-bit view: a 32-bit build would otherwise read the redirected, empty key.
  wchar_t guid[128];
  // RegGetValueW expects the size in bytes, not characters. A longer value fails, and the code
  // then falls back to the fixed text.
  DWORD size = sizeof guid;
  const LSTATUS status =
      RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Cryptography", L"MachineGuid",
                   RRF_RT_REG_SZ | RRF_SUBKEY_WOW6464KEY, nullptr, guid, &size);
  if (status != ERROR_SUCCESS)
    return std::string(machine_source_fallback);
  // The buffer returned by the registry ends with a null character, so it converts as a C string.
  std::string identifier(trim_ascii_blanks(to_utf8(guid)));
  if (identifier.empty())
    return std::string(machine_source_fallback);
  return identifier;
}

} // namespace garolan::platform
