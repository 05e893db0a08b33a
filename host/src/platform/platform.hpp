// Operating-system services of the host: environment, standard folders, safe file writes, opening
// a file or link with the system, and the machine identifier. One implementation per system.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace garolan::platform {

// Every environment lookup goes through this, so tests choose the variables without changing the
// process environment that other tests (and threads) share.
struct Environment {
  // The variable's value, or nothing when it is unset.
  std::function<std::optional<std::string>(std::string_view name)> get;

  // The value when set and non-empty: an empty variable names no folder and no program.
  std::optional<std::string> value(std::string_view name) const;
};

Environment process_environment();
Environment fixed_environment(std::map<std::string, std::string, std::less<>> variables);

// Environment values and command arguments are UTF-8; on Linux a path is bytes and passes through.
std::filesystem::path path_from_utf8(std::string_view text);
std::string path_to_utf8(const std::filesystem::path &path);

// Linux: TMPDIR, else /tmp. Windows: TMP, TEMP, else the system's temporary folder.
std::filesystem::path temporary_folder(const Environment &environment);
// Where saved documents go. Linux: $USERPROFILE/Documents, $XDG_DOCUMENTS_DIR, $HOME/Documents,
// $LOCALAPPDATA, temp. Windows: %USERPROFILE%\Documents, %LOCALAPPDATA%, temp.
std::filesystem::path documents_folder(const Environment &environment);
// Where the host keeps its own files. Linux: $LOCALAPPDATA, $XDG_DATA_HOME, $HOME/.local/share,
// temp. Windows: %LOCALAPPDATA%, the known local app-data folder, temp.
std::filesystem::path local_app_data_folder(const Environment &environment);

// The one way the host writes a file: the bytes go to a fresh file beside the target, reach the
// disk, then replace the target in one rename. A crash leaves the old file or the new one, never
// half of one. The error is the system's text.
Status write_file_safely(const std::filesystem::path &target, std::string_view bytes);
// Deletes the temporary files that write_file_safely left beside the target when another process
// died in the middle of a write (a crash, a kill); those of this process are left alone.
void remove_stale_temporaries(const std::filesystem::path &target);

// Waiting for the request to stop the program: Ctrl+C or SIGTERM on Linux; Ctrl+C, Ctrl+Break or
// the console closing on Windows. prepare_stop_wait runs before any thread starts (on Linux it
// blocks the signals, so that only wait_for_stop receives them).
void prepare_stop_wait();
void wait_for_stop();

// Fills the buffer from the system's cryptographically secure generator (Linux: getrandom;
// Windows: BCryptGenRandom). Fails rather than hand back bytes that may be predictable.
Status secure_random(std::span<unsigned char> bytes);

// Raises the process's soft limit of open descriptors to its hard limit (Linux), so that a flood
// of connections meets the server's own cap rather than a process out of descriptors. Nothing to
// do on Windows, where sockets have no such limit.
Status raise_descriptor_limit();

// Whether a person's graphical session can show a browser (Linux: a display is named; Windows:
// always). Browser mode opens the browser itself then, and otherwise prints the address.
bool has_desktop_session(const Environment &environment);

// Hand a link or a file to the system's default handler (Linux: xdg-open; Windows: the shell), or
// to the program named by GAROLAN_OPENER. The target is one argument, never part of a command
// line. Success means the opener started; whether it then finds a handler is its own business.
inline constexpr const char *linux_opener = "xdg-open";
// Tests point it elsewhere so that no browser is ever launched from a test.
inline constexpr const char *opener_override_env = "GAROLAN_OPENER";
Status open_link(std::string_view link, const Environment &environment);
Status open_file(const std::filesystem::path &file, const Environment &environment);

inline constexpr std::string_view machine_source_fallback = "POSTE-LOCAL-FALLBACK";

// The machine's persistent identifier, or the fallback text when it cannot be read.
std::string machine_source();

#ifndef _WIN32
inline const std::filesystem::path default_machine_id_files[] = {"/etc/machine-id",
                                                                 "/var/lib/dbus/machine-id"};
// The first of these files whose trimmed content is not empty, else the fallback text.
std::string machine_source_from_files(std::span<const std::filesystem::path> candidates);
#endif

} // namespace garolan::platform
