// Parsing of the few command-line options; anything unknown is refused with a message.
#include "app/options.hpp"

#include <charconv>

namespace garolan {

Result<Options> parse_options(const std::vector<std::string> &arguments) {
  Options options;
  // Options are read left to right, and a repeated option overwrites the earlier one, so the last
  // --port or --donnees given wins.
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string &argument = arguments[i];
    // has_value is worked out before the option is matched. An option that takes a value consumes
    // it with ++i, so the loop never reads that value as an option of its own.
    bool has_value = i + 1 < arguments.size();
    if (argument == "--navigateur") {
      options.browser_mode = true;
    } else if (argument == "--automation") {
      options.automation = true;
    } else if (argument == "--chronometre") {
      options.report_timing = true;
    } else if (argument == "--help" || argument == "-h") {
      options.help = true;
    } else if (argument == "--version") {
      options.version = true;
    } else if (argument == "--port") {
      if (!has_value)
        return failure("Option --port sans valeur");
      const std::string &text = arguments[++i];
      unsigned value = 0;
      // from_chars must use the whole text: "8080" passes, while "80x", "", "-1" and "+80" fail,
      // and "70000" fails the range check. 0 is kept, which leaves the choice of port to the
      // system.
      auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
      if (code != std::errc() || end != text.data() + text.size() || value > 65535)
        return failure("Port invalide : " + text);
      options.port = static_cast<std::uint16_t>(value);
    } else if (argument == "--serveur-wifi") {
      if (!has_value)
        return failure("Option --serveur-wifi sans fichier");
      options.wifi_snapshot = arguments[++i];
    } else if (argument == "--etat") {
      if (!has_value)
        return failure("Option --etat sans valeur");
      options.state_dir = arguments[++i];
    } else if (argument == "--donnees") {
      if (!has_value)
        return failure("Option --donnees sans valeur");
      options.data_dir = arguments[++i];
    } else if (argument == "--impression-vers") {
      // Unlike the other value options, this one also refuses an empty file name.
      if (!has_value || arguments[i + 1].empty())
        return failure("Option --impression-vers sans fichier");
      options.print_file = arguments[++i];
    } else {
      return failure("Option inconnue : " + argument);
    }
  }
  // The combinations are checked only once every argument has been read, so the order of options
  // on the line does not change the outcome.
  const bool headless_wifi = !options.wifi_snapshot.empty();
  if (options.browser_mode && headless_wifi)
    return failure("Les options --navigateur et --serveur-wifi s'excluent");
  // The window has no port, so --port is accepted only next to one of the two serving modes.
  if (options.port && !options.browser_mode && !headless_wifi)
    return failure("L'option --port ne s'emploie qu'avec --navigateur ou --serveur-wifi");
  if (!options.print_file.empty() && (options.browser_mode || headless_wifi))
    return failure("L'option --impression-vers ne s'emploie qu'avec la fenêtre");
  if (!options.state_dir.empty() && !headless_wifi)
    return failure("L'option --etat ne s'emploie qu'avec --serveur-wifi");
  return options;
}

} // namespace garolan
