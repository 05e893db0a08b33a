// Platform pieces that read the same on every system: environment lookups and temporary names.
// The system's own part is platform_linux.cpp or platform_windows.cpp, chosen by the build.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <system_error>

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

namespace {

// ".<target name>.tmp-": what every temporary sibling of the target begins with.
std::filesystem::path::string_type temporary_prefix(const std::filesystem::path &target) {
  std::filesystem::path name = ".";
  name += target.filename().native();
  name += ".tmp-";
  return name.native();
}

} // namespace

std::optional<std::uint64_t> temporary_owner(const std::filesystem::path &target,
                                             const std::filesystem::path &name) {
  const auto prefix = temporary_prefix(target);
  const std::filesystem::path file_name = name.filename();
  const auto &text = file_name.native();
  if (text.size() <= prefix.size() || text.compare(0, prefix.size(), prefix) != 0)
    return std::nullopt;
  // The process id is the first hexadecimal field after the prefix, ended by "-".
  std::uint64_t owner = 0;
  std::size_t digits = 0;
  for (std::size_t i = prefix.size(); i < text.size(); ++i) {
    const auto c = text[i];
    if (c == '-')
      return digits > 0 ? std::optional(owner) : std::nullopt;
    int value = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (value < 0 || digits == 16)
      return std::nullopt;
    owner = owner * 16 + static_cast<std::uint64_t>(value);
    ++digits;
  }
  return std::nullopt;
}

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

void remove_stale_temporaries(const std::filesystem::path &target) {
  std::error_code error;
  const std::uint64_t self = detail::current_process_id();
  for (std::filesystem::directory_iterator entry(target.parent_path(), error), end;
       !error && entry != end; entry.increment(error)) {
    auto owner = detail::temporary_owner(target, entry->path());
    if (owner && *owner != self) {
      std::error_code ignored;
      std::filesystem::remove(entry->path(), ignored);
    }
  }
}
} // namespace garolan::platform
