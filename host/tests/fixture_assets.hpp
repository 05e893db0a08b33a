// Small in-memory asset stores for tests: files compressed at run time like the generator does.
#pragma once

#include <algorithm>
#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <zlib.h>

#include "assets/asset_store.hpp"

namespace garolan::testing {

// The table entries point into m_paths and m_packed, so the table is valid only while this object
// lives.
class FixtureAssets {
public:
  FixtureAssets(std::initializer_list<std::pair<std::string, std::string>> list) {
    std::vector<std::pair<std::string, std::string>> files(list);
    // Entries go in sorted by path, whatever order the list gave, and duplicate paths stay as
    // separate entries.
    std::sort(files.begin(), files.end());
    for (auto &[path, bytes] : files) {
      // compressBound gives the worst-case packed size. compress2 then writes the real size back
      // into size, which trims packed.
      uLongf size = compressBound(static_cast<uLong>(bytes.size()));
      std::string packed(size, '\0');
      compress2(reinterpret_cast<Bytef *>(packed.data()), &size,
                reinterpret_cast<const Bytef *>(bytes.data()), static_cast<uLong>(bytes.size()),
                Z_BEST_SPEED);
      packed.resize(size);
      m_paths.push_back(path);
      m_packed.push_back(std::move(packed));
      // The deque push_back never moves earlier strings, so the c_str() and data() pointers stored
      // in earlier entries stay valid as files are added. Each entry also holds the packed size
      // and the original size.
      m_table.push_back({m_paths.back().c_str(),
                         reinterpret_cast<const unsigned char *>(m_packed.back().data()),
                         m_packed.back().size(), bytes.size()});
    }
    m_store = std::make_unique<assets::AssetStore>(m_table);
  }
  const assets::AssetStore &store() const { return *m_store; }

private:
  std::deque<std::string> m_paths; // stable addresses for the table
  std::deque<std::string> m_packed;
  std::vector<assets::EmbeddedFile> m_table;
  std::unique_ptr<assets::AssetStore> m_store;
};

} // namespace garolan::testing
