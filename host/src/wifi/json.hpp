// JSON as the Wi-Fi state holds it: order-preserving values, a parser that answers a result
// instead of throwing, compact output that never fails, and typed reads of record fields.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "base/result.hpp"

namespace garolan::wifi {

// Parses JSON text. Nesting deeper than the limit is refused like a syntax error: serialising
// and freeing such values recurses once per level and would exhaust a connection's stack.
Result<Json> parse_json(std::string_view text);

// Compact JSON; invalid UTF-8 inside strings is replaced rather than failing.
std::string to_json_text(const Json &value);
// Indented JSON (the state file).
std::string to_indented_json_text(const Json &value);

// Typed field reads: a missing field or one of another type reads as absent.
std::optional<std::string> text_field(const Json &object, std::string_view key);
std::string text_or(const Json &object, std::string_view key, std::string_view fallback);
bool true_field(const Json &object, std::string_view key);
std::optional<bool> boolean_field(const Json &object, std::string_view key);
// Integers only (JSON numbers written without fraction or exponent).
std::optional<std::int64_t> whole_field(const Json &object, std::string_view key);

} // namespace garolan::wifi
