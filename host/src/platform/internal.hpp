// Pieces shared by the Linux and Windows implementations of the platform layer; not for callers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace garolan::platform::detail {

// A name beside the target that no other writer (thread or process) picks at the same time; the
// caller still creates it exclusively and asks again when it exists.
std::filesystem::path temporary_sibling(const std::filesystem::path &target,
                                        std::uint64_t process_id);
// The process id in the name of a temporary sibling of the target; nothing for any other name.
std::optional<std::uint64_t> temporary_owner(const std::filesystem::path &target,
                                             const std::filesystem::path &name);

std::uint64_t current_process_id();

} // namespace garolan::platform::detail
