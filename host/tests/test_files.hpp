// File helpers shared by the host tests that work in a temporary folder.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>

namespace garolan::test_files {

inline std::string read_file(const std::filesystem::path &file) {
  std::ifstream stream(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(stream), {});
}

// Plain write, on purpose not the helper under test.
inline void write_plain(const std::filesystem::path &file, std::string_view text) {
  std::ofstream(file, std::ios::binary) << text;
}

inline std::set<std::string> names_in(const std::filesystem::path &folder) {
  std::set<std::string> names;
  for (const auto &entry : std::filesystem::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

} // namespace garolan::test_files
