// The UI's built files compiled into the program: lookup by path, decompressed on demand.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace garolan::assets {

// One embedded file as the generator wrote it (zlib-compressed bytes).
struct EmbeddedFile {
  const char *path; // relative to the UI root, no leading "/"
  const unsigned char *data;
  std::size_t compressed_size;
  std::size_t size;
};

struct Asset {
  std::string bytes;
  std::string_view content_type;
};

// Files of the UI build (generated at build time).
std::span<const EmbeddedFile> embedded_files();

class AssetStore {
public:
  explicit AssetStore(std::span<const EmbeddedFile> files);
  // The store of the UI compiled into this program.
  static const AssetStore &builtin();

  // Path relative to the UI root; leading "/" are ignored. Missing files give nothing.
  std::optional<Asset> find(std::string_view path) const;
  bool contains(std::string_view path) const;
  std::size_t count() const { return m_files.size(); }

private:
  const EmbeddedFile *locate(std::string_view path) const;
  std::span<const EmbeddedFile> m_files; // sorted by path
};

} // namespace garolan::assets
