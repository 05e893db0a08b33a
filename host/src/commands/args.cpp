// Typed argument reading with the bridge's argument errors.
#include "commands/args.hpp"

#include <utility>

namespace garolan::commands::args {
namespace {

// Used whenever find gives nothing, so a set of arguments that is not a JSON object reads as every
// argument missing.
Error missing(std::string_view command, std::string_view key) {
  return failure("Argument manquant pour la commande " + std::string(command) + " : " +
                 std::string(key));
}

Error mistyped(std::string_view command, std::string_view key, std::string_view expected) {
  return failure("Argument invalide pour la commande " + std::string(command) + " : " +
                 std::string(key) + " (" + std::string(expected) + " attendu)");
}

// Null both for a non-object and for an absent key; a key present with JSON null still gives a
// pointer, so callers report it as mistyped.
const Json *find(const Json &args, std::string_view key) {
  if (!args.is_object())
    return nullptr;
  auto it = args.find(key);
  return it == args.end() ? nullptr : &*it;
}

} // namespace

Result<std::string> text(const Json &args, std::string_view command, std::string_view key) {
  const Json *value = find(args, key);
  if (value == nullptr)
    return missing(command, key);
  if (!value->is_string())
    return mistyped(command, key, "texte");
  return value->get<std::string>();
}

Result<std::optional<std::string>> optional_text(const Json &args, std::string_view command,
                                                 std::string_view key) {
  // Only absence gives the empty optional: a key set to null or to a number still goes through
  // text and fails as mistyped.
  if (find(args, key) == nullptr)
    return std::optional<std::string>();
  auto value = text(args, command, key);
  if (!value)
    return failure(value.error());
  return std::optional<std::string>(std::move(value).value());
}

Result<bool> boolean(const Json &args, std::string_view command, std::string_view key) {
  const Json *value = find(args, key);
  if (value == nullptr)
    return missing(command, key);
  if (!value->is_boolean())
    return mistyped(command, key, "booléen");
  return value->get<bool>();
}

Result<std::int64_t> whole(const Json &args, std::string_view command, std::string_view key,
                           std::int64_t min, std::int64_t max) {
  const Json *value = find(args, key);
  if (value == nullptr)
    return missing(command, key);
  std::int64_t number = 0;
  // Checked against max before the cast, because an unsigned value above INT64_MAX would turn
  // negative. For example, 2^63 with max 100 is refused here.
  if (value->is_number_unsigned()) {
    auto raw = value->get<std::uint64_t>();
    if (raw > static_cast<std::uint64_t>(max))
      return mistyped(command, key, "entier");
    number = static_cast<std::int64_t>(raw);
  } else if (value->is_number_integer()) {
    number = value->get<std::int64_t>();
  } else {
    return mistyped(command, key, "entier");
  }
  // Also applies the lower bound to values from the unsigned branch: 0 with min 1 is refused here.
  if (number < min || number > max)
    return mistyped(command, key, "entier");
  return number;
}

} // namespace garolan::commands::args
