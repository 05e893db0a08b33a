// Parts of the native commands that tests reach directly, and the registration of each group.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "commands/registry.hpp"
#include "platform/platform.hpp"

namespace garolan::commands {

// Bare standard base64, read the lenient way the UI's encoders may produce it: blanks skipped,
// the first "=" ends the data, incomplete trailing bits dropped. Any other character fails.
Result<std::string> decode_base64(std::string_view text);

// enregistrer_fichier_local for a file whose bytes came as the window's request body: the command's
// arguments as JSON text without contenuBase64, the same folder, names, safe write and answer (the
// saved path as JSON text), and the command's refusals.
Result<std::string> save_local_file_body(std::string_view args_json, std::string_view bytes,
                                         const platform::Environment &environment);

// Links ouvrir_url_externe agrees to open with the system: WhatsApp click-to-chat and the
// publisher's pages. Compared exactly, scheme and trailing "/" included.
inline constexpr std::array<std::string_view, 2> allowed_link_prefixes = {
    "https://wa.me/",
    "https://www.talvik.com/",
};

// Whether ouvrir_url_externe may hand this link to the system.
bool link_allowed(std::string_view link);

Status register_file_commands(CommandRegistry &registry, const platform::Environment &environment);
Status register_link_commands(CommandRegistry &registry, const platform::Environment &environment);
Status register_device_commands(CommandRegistry &registry);

} // namespace garolan::commands
