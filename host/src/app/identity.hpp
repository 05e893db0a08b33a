// Fixed identity of the program and of its main window.
#pragma once

namespace garolan::identity {

inline constexpr const char *app_name = "TALVIK Garolan Pro";
inline constexpr const char *app_id = "com.talvik.garolan";
inline constexpr const char *version = "1.0.1";
inline constexpr const char *window_label = "main";
inline constexpr const char *start_page = "index.html";
inline constexpr int window_width = 1200;
inline constexpr int window_height = 800;
inline constexpr int window_min_width = 360;
inline constexpr int window_min_height = 560;
// Folder under the user's data directory that holds the web view's storage.
inline constexpr const char *data_folder = "talvik-garolan-pro";
inline constexpr const char *start_error_prefix = "Erreur au démarrage de l'application TALVIK";

} // namespace garolan::identity
