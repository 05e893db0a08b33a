// One running program per data folder: the folder's canonical path gives the desktop application
// id (registered on the session bus), the lock file taken where no bus exists, and the Windows
// mutex. Two processes writing one web storage is how a garage's data gets corrupted.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "base/result.hpp"
#include "platform/platform.hpp"
#include "window/window.hpp"

namespace garolan::instance {

// Lock file inside the data folder, held for the process's life where no session bus exists.
inline constexpr const char *lock_file_name = "garolan.verrou";
// Hexadecimal digits of the folder key in an application id or a mutex name.
inline constexpr std::size_t folder_key_digits = 12;

// The window's folder when no --donnees or GAROLAN_DATA_DIR names one: the user's data folder
// (Linux: $XDG_DATA_HOME, else ~/.local/share; Windows: the local app-data folder) plus the
// product's folder name.
std::filesystem::path default_data_folder(const platform::Environment &environment);

// Absolute, with links and "." / ".." resolved, so that every spelling of a folder is one folder.
// The folder is created first: the lock lives in it, and a folder that exists canonicalises fully.
std::filesystem::path canonical_folder(const std::filesystem::path &folder);

// A short stable key of a canonical folder (hexadecimal, folder_key_digits long).
std::string folder_key(const std::filesystem::path &canonical);

// The desktop application id of a folder: the product id for the default folder, so that the
// desktop entry and the running window match; the product id plus ".d" and the folder key for any
// other folder.
std::string application_id(const std::filesystem::path &canonical,
                           const std::filesystem::path &default_canonical);

// Whether a session message bus is there to join, without starting one (GLib would otherwise
// launch a private bus for the display, which another session would not see).
bool has_session_bus(const platform::Environment &environment);

// Holds the folder for the rest of the process: Linux, an exclusive lock on the lock file
// (released by the system when the process ends, even killed); Windows, a named mutex. Fails with
// the French text to show when another running program holds it.
Status claim_folder(const std::filesystem::path &canonical);

// The window, one per data folder: its application id when a session bus exists, and the folder
// claimed once it is the first. Automation sessions are left alone (WebDriver starts them).
void prepare_window(window::WindowOptions &options, const platform::Environment &environment);

// Browser mode standing for the window (Windows): when another instance already serves this data
// folder, opens its address in the browser and gives the French text to print instead of serving;
// nothing when this one is the first.
std::optional<std::string> claim_for_browser_mode(std::string data_dir, int port,
                                                  const platform::Environment &environment);

} // namespace garolan::instance
