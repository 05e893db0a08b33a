// Static file answers: deep links get the index page, file names are looked up with fallbacks,
// any ".." is refused before the lookup.
#include "wifi/static_files.hpp"

#include <string>

#include "base/text.hpp"

namespace garolan::wifi {
namespace {

std::string insert_in_head(std::string_view page, std::string_view tags) {
  static constexpr std::string_view head_close = "</head>";
  // The page is made into valid UTF-8 before any search, so the output is valid UTF-8 even when
  // the stored bytes are not.
  std::string text = valid_utf8(page);
  // Without a closing head tag, the tags go at the very start of the page.
  if (text.find(head_close) == std::string::npos)
    return std::string(tags) + text;
  std::string out;
  std::size_t from = 0;
  // The tags go before every "</head>", not only the first. Example: "<head></head>" with tags
  // "<x>" gives "<head><x></head>".
  for (std::size_t at = text.find(head_close); at != std::string::npos;
       at = text.find(head_close, from)) {
    out.append(text, from, at - from);
    out += tags;
    out += head_close;
    from = at + head_close.size();
  }
  out.append(text, from, std::string::npos);
  return out;
}

bool is_index_route(std::string_view path) {
  // These paths are client-side routes of the UI, and the browser expects the index page for them.
  return path == "/" || path == "/rejoindre-equipe" || path.starts_with("/rejoindre-equipe/");
}

Response found(assets::Asset asset) {
  return Response{200, std::string(asset.content_type), std::move(asset.bytes)};
}

} // namespace

Response index_page(const assets::AssetStore &store, const StaticOptions &options) {
  std::optional<assets::Asset> page = store.find("index.html");
  if (!page)
    return text_response(404, "index.html introuvable");
  std::string tags = options.host_marker ? std::string(host_marker_tag) : std::string();
  tags += options.head_tags;
  std::string body = tags.empty() ? valid_utf8(page->bytes) : insert_in_head(page->bytes, tags);
  return Response{200, "text/html; charset=utf-8", std::move(body)};
}

Response static_response(const assets::AssetStore &store, std::string_view path,
                         const StaticOptions &options) {
  if (is_index_route(path))
    return index_page(store, options);
  std::size_t slash = path.rfind('/');
  std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // A last segment with no dot is taken as a route, not a file. So "/a.b/c" gets the index page,
  // while "/app.js" goes on to the lookup.
  if (last.find('.') == std::string_view::npos)
    return index_page(store, options);

  std::string_view rest = path;
  while (!rest.empty() && rest.front() == '/')
    rest.remove_prefix(1);
  // The check runs on the whole path after the leading slashes are stripped, so even a name like
  // "a..b" is refused.
  if (rest.find("..") != std::string_view::npos)
    return text_response(404, "Not Found");

  const std::string name(rest);
  // Candidates are tried in order. Example: "v1.2" looks for "v1.2", then "v1.2.html", then
  // "v1.2/index.html".
  for (const std::string &candidate : {name, name + ".html", name + "/index.html"}) {
    if (auto asset = store.find(candidate))
      return found(std::move(*asset));
  }
  if (!options.index_for_missing_files)
    return text_response(404, "Not Found");
  // A missing file name falls back to the stored index page, unmarked.
  if (auto asset = store.find("index.html"))
    return found(std::move(*asset));
  return text_response(404, "Not Found");
}

} // namespace garolan::wifi
