// Binary search over the generated, path-sorted table; zlib inflate per lookup.
#include "assets/asset_store.hpp"

#include <algorithm>
#include <cstring>

#include <zlib.h>

#include "assets/content_types.hpp"

namespace garolan::assets {

AssetStore::AssetStore(std::span<const EmbeddedFile> files) : m_files(files) {}

// The store is built on the first call over the generated table, and every later caller gets that
// same store.
const AssetStore &AssetStore::builtin() {
  static const AssetStore store(embedded_files());
  return store;
}

const EmbeddedFile *AssetStore::locate(std::string_view path) const {
  // Every leading slash is dropped, so "/index.html" and "//index.html" both look up "index.html",
  // the way the table spells its paths.
  while (!path.empty() && path.front() == '/')
    path.remove_prefix(1);
  // This needs m_files sorted in string_view's byte order. The first entry not below the key is
  // the only candidate, and it must match exactly.
  auto it = std::lower_bound(m_files.begin(), m_files.end(), path,
                             [](const EmbeddedFile &file, std::string_view key) {
                               return std::string_view(file.path) < key;
                             });
  if (it == m_files.end() || std::string_view(it->path) != path)
    return nullptr;
  return &*it;
}

// This only searches the table and inflates nothing.
bool AssetStore::contains(std::string_view path) const { return locate(path) != nullptr; }

std::optional<Asset> AssetStore::find(std::string_view path) const {
  const EmbeddedFile *file = locate(path);
  if (file == nullptr)
    return std::nullopt;
  // The string is sized to the recorded size first, so zlib inflates straight into the bytes that
  // are returned.
  Asset asset{std::string(file->size, '\0'), content_type_for(file->path)};
  // An empty file is returned without calling zlib.
  if (file->size == 0)
    return asset;
  uLongf out_size = static_cast<uLongf>(file->size);
  int rc = uncompress(reinterpret_cast<Bytef *>(asset.bytes.data()), &out_size, file->data,
                      static_cast<uLong>(file->compressed_size));
  // A file that does not inflate to its recorded size is a broken build, never served half.
  if (rc != Z_OK || out_size != file->size)
    return std::nullopt;
  return asset;
}

} // namespace garolan::assets
