// The one place where the JSON library's exceptions are caught and turned into results.
#include "wifi/json.hpp"

#include <limits>

#include "wifi/limits.hpp"

namespace garolan::wifi {
namespace {

// Deepest nesting of arrays and objects, counted outside strings; stops early past the limit.
std::size_t nesting_depth(std::string_view text) {
  // For example, "[{\"a\":[1]}]" gives 3; brackets inside strings, such as "\"[[[\"", add nothing.
  std::size_t depth = 0;
  std::size_t deepest = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (in_string) {
      // A backslash skips the next character, so an escaped quote does not end the string.
      if (c == '\\')
        ++i;
      else if (c == '"')
        in_string = false;
      continue;
    }
    if (c == '"')
      in_string = true;
    else if (c == '[' || c == '{') {
      // Returns as soon as the depth passes the limit, so a very deep text is not scanned to its
      // end.
      deepest = std::max(deepest, ++depth);
      if (deepest > limits::json_depth)
        return deepest;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

// Gives null for a non-object or a missing key, which the typed readers then treat as an absent
// field.
const Json *member(const Json &object, std::string_view key) {
  if (!object.is_object())
    return nullptr;
  auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

} // namespace

Result<Json> parse_json(std::string_view text) {
  // The depth check runs before parsing, so a text nested too deep is never built into a value.
  if (nesting_depth(text) > limits::json_depth)
    return failure("imbrication trop profonde (plus de " + std::to_string(limits::json_depth) +
                   " niveaux)");
  try {
    // Parse errors arrive as library exceptions and become a failure that carries the library's
    // message.
    return Json::parse(text);
  } catch (const Json::exception &error) {
    return failure(error.what());
  }
}

std::string to_json_text(const Json &value) {
  // An indent of -1 gives compact output, false keeps non-ASCII characters as they are, and the
  // replace handler stops invalid UTF-8 from throwing.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string to_indented_json_text(const Json &value) {
  return value.dump(2, ' ', false, Json::error_handler_t::replace);
}

std::optional<std::string> text_field(const Json &object, std::string_view key) {
  const Json *value = member(object, key);
  if (value == nullptr || !value->is_string())
    return std::nullopt;
  // Copies the string out of the JSON value; any other type, null included, was turned away above.
  return value->get<std::string>();
}

std::string text_or(const Json &object, std::string_view key, std::string_view fallback) {
  return text_field(object, key).value_or(std::string(fallback));
}

bool true_field(const Json &object, std::string_view key) {
  return boolean_field(object, key).value_or(false);
}

std::optional<bool> boolean_field(const Json &object, std::string_view key) {
  const Json *value = member(object, key);
  if (value == nullptr || !value->is_boolean())
    return std::nullopt;
  return value->get<bool>();
}

std::optional<std::int64_t> whole_field(const Json &object, std::string_view key) {
  const Json *value = member(object, key);
  if (value == nullptr)
    return std::nullopt;
  // The unsigned case is checked first, so a value above the largest int64_t is refused rather
  // than read as a signed number.
  if (value->is_number_unsigned()) {
    auto number = value->get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return std::nullopt;
    return static_cast<std::int64_t>(number);
  }
  // Floating-point numbers fail both tests and read as absent, even when they have no fraction,
  // such as 3.0.
  if (value->is_number_integer())
    return value->get<std::int64_t>();
  return std::nullopt;
}

} // namespace garolan::wifi
