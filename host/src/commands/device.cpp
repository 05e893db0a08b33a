// lire_source_appareil: the machine identifier the UI derives its device identifier from.
#include "base/text.hpp"
#include "commands/native.hpp"

namespace garolan::commands {

Status register_device_commands(CommandRegistry &registry) {
  // Never fails: an unreadable identifier is already the fallback text.
  return registry.add("lire_source_appareil", [](const Json &) -> Result<Json> {
    return Json(valid_utf8(platform::machine_source()));
  });
}

} // namespace garolan::commands
