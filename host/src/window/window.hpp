// The desktop window: one web view on the embedded UI, with the native command bridge.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "assets/asset_store.hpp"
#include "base/result.hpp"

namespace garolan::window {

struct WindowOptions {
  std::string data_dir;       // web view storage; empty means the user's data folder
  bool automation = false;    // accept a WebDriver session (tests)
  bool report_timing = false; // print the page's paint and load times (benchmark)
  // Tests: the page's prints are written to this PDF, A4, without the print dialog. Empty: the
  // system print dialog, as for any user.
  std::string print_file;
  // One window per data folder: the id registered on the session bus, where a second start on the
  // same id hands itself to the running window and exits. Empty: no bus name, one window per run.
  std::string application_id;
  // Claims the data folder once this process is the first on it; an error ends the start.
  std::function<Status()> claim_folder;
};

// Runs one native command for the bridge: its name and its arguments as JSON text in, the JSON
// text of its answer (or its error) out. Called beside the UI thread, possibly after run() ended.
using CommandInvoker =
    std::function<Result<std::string>(std::string_view name, std::string_view args_json)>;

// Saves a file the page sent as a request body: the arguments of enregistrer_fichier_local without
// contenuBase64 as JSON text, the bytes; answers like the command. Called beside the UI thread.
using FileReceiver =
    std::function<Result<std::string>(std::string_view args_json, std::string_view bytes)>;

// Where the page posts a file's bytes (the bridge's envoyerFichier), with the per-run token and the
// arguments in headers. A large backup is ~150 MB: as base64 inside a bridge message it would be a
// 200 MB text copied several times.
inline constexpr const char *file_body_path = "/__hote/enregistrer_fichier_local";
inline constexpr const char *file_token_header = "X-Talvik-Jeton";
inline constexpr const char *file_arguments_header = "X-Talvik-Arguments";
// Larger bodies are refused before they are read whole.
inline constexpr std::size_t max_file_body_bytes = std::size_t{1} << 30;
// Longest wait, once the person closes the window, for the page to finish its work (an automatic
// backup of a large store takes tens of seconds); the window closes then whatever the page does.
inline constexpr unsigned before_close_limit_seconds = 180;

// Custom scheme origin of the UI; IndexedDB data lives under it, so it never changes.
inline constexpr const char *scheme = "talvik";
inline constexpr const char *origin = "talvik://app/";
inline constexpr const char *start_page = "index.html";

// The main window.
inline constexpr const char *window_label = "main";
inline constexpr int window_width = 1200;
inline constexpr int window_height = 800;
inline constexpr int window_min_width = 360;
inline constexpr int window_min_height = 560;
// Folder under the user's data directory that holds the web view's storage.
inline constexpr const char *storage_folder_name = "talvik-garolan-pro";

// Content security policy of every page the window loads.
inline constexpr const char *content_security_policy =
    "default-src 'self'; "
    "script-src 'self' 'unsafe-inline' 'unsafe-eval'; "
    "style-src 'self' 'unsafe-inline'; "
    "img-src 'self' data: blob:; "
    "font-src 'self' data:; "
    "worker-src 'self' blob:; "
    "connect-src 'self' http://127.0.0.1:* http://localhost:* https://127.0.0.1:* "
    "https://localhost:*";

// Whether this build has the embedded window (not on Windows, where the UI runs in the browser).
bool has_embedded_window();

// Runs the window until it closes. Fails when the window system or the web view cannot start.
Status run(const WindowOptions &options, CommandInvoker invoke, FileReceiver receive_file,
           const assets::AssetStore &store);

} // namespace garolan::window
