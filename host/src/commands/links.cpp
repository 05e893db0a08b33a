// ouvrir_url_externe: the only way the UI reaches outside the app, limited to the configured link
// prefixes and handed to the system's opener as a single argument.
#include <algorithm>

#include "commands/args.hpp"
#include "commands/native.hpp"

namespace garolan::commands {
namespace {

constexpr const char *open_link_command = "ouvrir_url_externe";
constexpr const char *refusal =
    "Lien refusé : seule l'ouverture volontaire des liens WhatsApp et des pages officielles "
    "TALVIK est autorisée.";

// A real link never carries raw control characters, and an argument vector cannot carry a NUL:
// the opener would get a different link from the one that was checked.
bool has_control_character(std::string_view link) {
  return std::ranges::any_of(link, [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

Result<Json> open_external_link(const Json &arguments, const platform::Environment &environment) {
  auto link = args::text(arguments, open_link_command, "url");
  if (!link)
    return failure(link.error());
  if (!link_allowed(link.value()))
    return failure(refusal);
  Status opened = platform::open_link(link.value(), environment);
  if (!opened)
    return failure("Ouverture externe impossible : " + opened.error());
  return Json(nullptr);
}

} // namespace

bool link_allowed(std::string_view link) {
  if (has_control_character(link))
    return false;
  return std::ranges::any_of(allowed_link_prefixes,
                             [link](std::string_view prefix) { return link.starts_with(prefix); });
}

Status register_link_commands(CommandRegistry &registry, const platform::Environment &environment) {
  return registry.add(open_link_command, [environment](const Json &arguments) {
    return open_external_link(arguments, environment);
  });
}

} // namespace garolan::commands
