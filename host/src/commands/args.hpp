// Reading a command's named arguments: each is typed, and required unless read as optional; a
// missing or mistyped one fails the command before it does anything.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "base/result.hpp"

namespace garolan::commands::args {

Result<std::string> text(const Json &args, std::string_view command, std::string_view key);
// For the few arguments a command may go without: absent gives nothing, present must be a text.
Result<std::optional<std::string>> optional_text(const Json &args, std::string_view command,
                                                 std::string_view key);
Result<bool> boolean(const Json &args, std::string_view command, std::string_view key);
// A whole number within [min, max]; a fraction, a text or a number out of range is refused.
Result<std::int64_t> whole(const Json &args, std::string_view command, std::string_view key,
                           std::int64_t min, std::int64_t max);

} // namespace garolan::commands::args
