// The native commands the window's bridge offers besides Wi-Fi: saving a document, opening an
// allowed link, reading the machine identifier, keeping the automatic backups.
#pragma once

#include "commands/registry.hpp"
#include "platform/platform.hpp"

namespace garolan::commands {

// Registers enregistrer_fichier_local, ouvrir_url_externe, lire_source_appareil and the three
// automatic backup commands (lister_, lire_ and supprimer_sauvegarde_auto). The
// environment decides the documents folder and the opener; the commands keep their own copy.
Status register_native_commands(CommandRegistry &registry,
                                const platform::Environment &environment);

} // namespace garolan::commands
