// The table of content types shared by the window's scheme and the HTTP servers.
#include "assets/content_types.hpp"

#include <array>
#include <cctype>
#include <utility>

namespace garolan::assets {
namespace {

// Only the last ending.size() bytes are compared, so an empty ending matches any text.
bool ends_with_nocase(std::string_view text, std::string_view ending) {
  if (ending.size() > text.size())
    return false;
  std::string_view tail = text.substr(text.size() - ending.size());
  for (std::size_t i = 0; i < tail.size(); ++i) {
    // Each byte goes through unsigned char first, because tolower is defined only for values an
    // unsigned char can hold.
    auto a = static_cast<unsigned char>(tail[i]);
    auto b = static_cast<unsigned char>(ending[i]);
    if (std::tolower(a) != std::tolower(b))
      return false;
  }
  return true;
}

// The array size must equal the row count, because a missing row would be an empty ending that
// matches every path. Rows are tried in order, and no ending is a suffix of another.
constexpr std::array<std::pair<std::string_view, std::string_view>, 14> types = {{
    {".html", "text/html; charset=utf-8"},
    {".js", "application/javascript; charset=utf-8"},
    {".mjs", "application/javascript; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},
    {".svg", "image/svg+xml"},
    {".png", "image/png"},
    {".jpg", "image/jpeg"},
    {".jpeg", "image/jpeg"},
    {".json", "application/json; charset=utf-8"},
    {".woff2", "font/woff2"},
    {".ico", "image/x-icon"},
    // Beyond the server's table: files the UI build also ships.
    {".ttf", "font/ttf"},
    {".webp", "image/webp"},
    {".wasm", "application/wasm"},
}};

} // namespace

// For example, "Logo.PNG" gives image/png and "app.map" falls through to application/octet-stream.
std::string_view content_type_for(std::string_view path) {
  for (const auto &[ending, type] : types) {
    if (ends_with_nocase(path, ending))
      return type;
  }
  return "application/octet-stream";
}

} // namespace garolan::assets
