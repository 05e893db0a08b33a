// Registration of the native commands other than Wi-Fi, in one call for the start sequence.
#include "commands/commands.hpp"
#include "commands/native.hpp"

namespace garolan::commands {

Status register_native_commands(CommandRegistry &registry,
                                const platform::Environment &environment) {
  if (Status added = register_file_commands(registry, environment); !added)
    return added;
  if (Status added = register_link_commands(registry, environment); !added)
    return added;
  if (Status added = register_auto_backup_commands(registry, environment); !added)
    return added;
  return register_device_commands(registry);
}

} // namespace garolan::commands
