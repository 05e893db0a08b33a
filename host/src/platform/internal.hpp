// Pieces shared by the Linux and Windows implementations of the platform layer; not for callers.
#pragma once

#include <cstdint>
#include <filesystem>

namespace garolan::platform::detail {

// A name beside the target that no other writer (thread or process) picks at the same time; the
// caller still creates it exclusively and asks again when it exists.
std::filesystem::path temporary_sibling(const std::filesystem::path &target,
                                        std::uint64_t process_id);

} // namespace garolan::platform::detail
