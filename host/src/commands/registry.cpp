// Command registration and dispatch with JSON text on both sides of the bridge.
#include "commands/registry.hpp"

namespace garolan::commands {

// Rejects an empty name or an empty std::function before checking for duplicates. The name and
// handler are moved into the map only after both checks pass.
Status CommandRegistry::add(std::string name, CommandHandler handler) {
  if (name.empty() || !handler)
    return failure("Commande invalide");
  if (m_commands.contains(name))
    return failure("Commande déjà enregistrée : " + name);
  m_commands.emplace(std::move(name), std::move(handler));
  return success();
}

bool CommandRegistry::contains(std::string_view name) const {
  // The std::less<> comparator allows lookup by string_view without building a temporary
  // std::string.
  return m_commands.find(name) != m_commands.end();
}

Result<std::string> CommandRegistry::invoke(std::string_view name,
                                            std::string_view args_json) const {
  auto found = m_commands.find(name);
  if (found == m_commands.end())
    return failure("Commande inconnue : " + std::string(name));
  // Empty argument text is treated as "{}", so a command called without arguments receives an
  // empty object. With exceptions off, malformed text yields a discarded value instead of
  // throwing.
  Json args = Json::parse(args_json.empty() ? std::string_view("{}") : args_json, nullptr,
                          /*allow_exceptions=*/false);
  if (args.is_discarded() || !args.is_object())
    return failure("Arguments illisibles pour la commande " + std::string(name));
  Result<Json> answer = found->second(args);
  if (!answer)
    return Error{answer.error()};
  // An indent of -1 gives compact one-line text. The replace handler turns invalid UTF-8 inside
  // strings into U+FFFD instead of throwing.
  return answer.value().dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace garolan::commands
