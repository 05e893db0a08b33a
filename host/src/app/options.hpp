// Command-line options of garolan: window (default), browser mode, automation, data folder, and
// printing to a file for tests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/result.hpp"

namespace garolan {

struct Options {
  bool browser_mode = false;         // --navigateur: serve the UI on 127.0.0.1, no window
  std::optional<std::uint16_t> port; // --port N (browser mode or Wi-Fi server)
  std::string wifi_snapshot;         // --serveur-wifi FILE: Wi-Fi server alone, no window
  std::string state_dir;             // --etat DIR: folder standing for the local app data
  bool automation = false;           // --automation: the window accepts a WebDriver session
  std::string data_dir;              // --donnees DIR: web view storage folder (tests)
  bool report_timing = false;        // --chronometre: print start-up times (benchmark)
  std::string print_file;            // --impression-vers F.pdf: the page's prints go there (tests)
  bool help = false;
  bool version = false; // --version: print the name and version, nothing else
};

Result<Options> parse_options(const std::vector<std::string> &arguments);

inline constexpr const char *usage_text =
    "Usage : garolan [--navigateur [--port N]] [--donnees DOSSIER] [--automation] [--chronometre]\n"
    "               [--impression-vers FICHIER.pdf]\n"
    "        garolan --version\n"
    "        garolan --serveur-wifi INSTANTANE.json [--port N] [--etat DOSSIER]\n"
    "  --navigateur   sert l'application sur http://127.0.0.1 sans fenêtre\n"
    "  --serveur-wifi démarre le serveur Wi-Fi seul (127.0.0.1) avec cet instantané, sans fenêtre\n"
    "  --port N       port du mode navigateur (0 : choisi par le système) ou du serveur Wi-Fi\n"
    "  --etat D       dossier du fichier d'état du serveur Wi-Fi\n"
    "  --donnees D    dossier des données de la fenêtre\n"
    "  --automation   autorise le pilotage WebDriver de la fenêtre (tests)\n"
    "  --chronometre  affiche les temps de rendu et de chargement de la page (mesures)\n"
    "  --impression-vers F  imprime dans ce fichier PDF, sans boîte de dialogue (tests)\n";

} // namespace garolan
