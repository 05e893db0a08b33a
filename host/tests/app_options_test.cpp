// Command-line options: what each accepts and which combinations are refused.
#include <gtest/gtest.h>

#include "app/options.hpp"

namespace garolan {
namespace {

TEST(Options, Table) {
  // Wraps parse_options so that each case can be written as a brace list of words.
  auto parse = [](std::vector<std::string> words) { return parse_options(words); };
  // No words at all parse to the defaults, with browser mode off.
  EXPECT_FALSE(parse({}).value().browser_mode);
  // Port 0 is accepted once browser mode is on.
  auto browser = parse({"--navigateur", "--port", "0"});
  ASSERT_TRUE(browser);
  EXPECT_TRUE(browser.value().browser_mode);
  EXPECT_EQ(browser.value().port, 0);
  EXPECT_EQ(parse({"--donnees", "/tmp/x", "--automation"}).value().data_dir, "/tmp/x");
  EXPECT_EQ(parse({"--impression-vers", "/tmp/i.pdf"}).value().print_file, "/tmp/i.pdf");
  // The headless Wi-Fi server takes the word right after --serveur-wifi as its snapshot file, and
  // it also allows --port and --etat.
  auto headless = parse({"--serveur-wifi", "s.json", "--port", "47900", "--etat", "/tmp/e"});
  ASSERT_TRUE(headless);
  EXPECT_EQ(headless.value().wifi_snapshot, "s.json");
  EXPECT_EQ(headless.value().port, 47900);
  EXPECT_EQ(headless.value().state_dir, "/tmp/e");
  // Each list must be refused: a missing option value, a port above 65535 or not all digits, an
  // unknown option, an empty print path, --etat without the server, or combining the server or a
  // print file with --navigateur.
  for (std::vector<std::string> bad : std::vector<std::vector<std::string>>{
           {"--port", "80"}, // only with browser mode or the headless Wi-Fi server
           {"--etat", "/tmp/e"},
           {"--serveur-wifi"},
           {"--serveur-wifi", "s.json", "--navigateur"},
           {"--navigateur", "--port"},
           {"--navigateur", "--port", "65536"},
           {"--navigateur", "--port", "8a"},
           {"--inconnue"},
           {"--donnees"},
           {"--impression-vers"},
           {"--impression-vers", ""},
           {"--navigateur", "--impression-vers", "/tmp/i.pdf"}}) {
    EXPECT_FALSE(parse(bad)) << bad.front();
  }
}

} // namespace
} // namespace garolan
