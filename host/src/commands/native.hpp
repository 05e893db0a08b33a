// Parts of the native commands that tests reach directly, and the registration of each group.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "commands/registry.hpp"
#include "platform/platform.hpp"

namespace garolan::commands {

// Bare standard base64, read the lenient way the UI's encoders may produce it: blanks skipped,
// the first "=" ends the data, incomplete trailing bits dropped. Any other character fails.
Result<std::string> decode_base64(std::string_view text);
// Standard base64 with "=" padding, the form every decoder reads.
std::string encode_base64(std::string_view bytes);

// The name the application's documents folder gets when the UI's name for it leaves nothing safe.
inline constexpr std::string_view default_app_folder = "TALVIK";

// The application's own folder in the documents folder, named by the UI (its dossierApp argument)
// through safe_file_name, made absolute. Saves and automatic backups both start from it.
std::filesystem::path app_documents_folder(std::string_view folder_name,
                                           const platform::Environment &environment);

// enregistrer_fichier_local for a file whose bytes came as the window's request body: the command's
// arguments as JSON text without contenuBase64 (sousDossier optional, as for the command), the same
// folder, names, safe write and answer (the saved path as JSON text), and the command's refusals.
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
// lister_sauvegardes_auto, lire_sauvegarde_auto and supprimer_sauvegarde_auto.
Status register_auto_backup_commands(CommandRegistry &registry,
                                     const platform::Environment &environment);

} // namespace garolan::commands
