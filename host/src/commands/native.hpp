// Parts of the native commands that tests reach directly, and the registration of each group.
#pragma once

#include <string>
#include <string_view>

#include "app/command_registry.hpp"
#include "platform/platform.hpp"

namespace garolan::commands {

// Bare standard base64, read the lenient way the UI's encoders may produce it: blanks skipped,
// the first "=" ends the data, incomplete trailing bits dropped. Any other character fails.
Result<std::string> decode_base64(std::string_view text);

// Whether ouvrir_url_externe may hand this link to the system.
bool link_allowed(std::string_view link);

Status register_file_commands(CommandRegistry &registry, const platform::Environment &environment);
Status register_link_commands(CommandRegistry &registry, const platform::Environment &environment);
Status register_device_commands(CommandRegistry &registry);

} // namespace garolan::commands
