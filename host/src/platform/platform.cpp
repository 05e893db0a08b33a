// Platform pieces that read the same on every system: environment lookups and temporary names.
// The system's own part is platform_linux.cpp or platform_windows.cpp, chosen by the build.
#include <atomic>
#include <chrono>
#include <cstdio>

#include "platform/internal.hpp"
#include "platform/platform.hpp"

namespace garolan::platform {

std::optional<std::string> Environment::value(std::string_view name) const {
  if (!get)
    return std::nullopt;
  std::optional<std::string> found = get(name);
  if (!found || found->empty())
    return std::nullopt;
  return found;
}

Environment fixed_environment(std::map<std::string, std::string, std::less<>> variables) {
  return Environment{
      [variables = std::move(variables)](std::string_view name) -> std::optional<std::string> {
        auto found = variables.find(name);
        if (found == variables.end())
          return std::nullopt;
        return found->second;
      }};
}

namespace detail {

std::filesystem::path temporary_sibling(const std::filesystem::path &target,
                                        std::uint64_t process_id) {
  // The counter separates threads of this process, the process id separates processes, and the
  // clock separates a restarted process that reuses an id while an old temporary file survives.
  static std::atomic<std::uint64_t> counter{0};
  const auto ticks =
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  char suffix[80];
  std::snprintf(suffix, sizeof suffix, ".tmp-%llx-%llx-%llx",
                static_cast<unsigned long long>(process_id),
                static_cast<unsigned long long>(counter.fetch_add(1)), ticks);
  // A leading dot keeps the unfinished file out of a file manager's default view.
  std::filesystem::path name = ".";
  name += target.filename().native();
  name += suffix;
  return target.parent_path() / name;
}

} // namespace detail
} // namespace garolan::platform
