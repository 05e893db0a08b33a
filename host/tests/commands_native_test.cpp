// The native commands end to end through the registry, with real files in a temporary folder and
// a recording script as the system opener.
#include <gtest/gtest.h>

#ifndef _WIN32

#include <cerrno>
#include <chrono>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <stdlib.h>

#include "commands/commands.hpp"
#include "commands/native.hpp"
#include "test_files.hpp"

namespace garolan::commands {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace std::string_literals;
using Variables = std::map<std::string, std::string, std::less<>>;

// The exact text that every refused link must produce.
constexpr const char *refusal = "Lien refusé : seule l'ouverture volontaire des liens WhatsApp et "
                                "des pages officielles TALVIK est autorisée.";

using test_files::names_in;
using test_files::read_file;
using test_files::write_plain;

// Writes its arguments, one per line, and publishes them with one rename.
constexpr const char *recorder_script = R"(#!/bin/sh
record="$(dirname "$0")/calls/$$"
for argument in "$@"; do printf '%s\n' "$argument"; done > "$record.part"
mv "$record.part" "$record"
)";

// Fixture: a fresh mkdtemp folder holding a calls folder, a home folder and the recording opener
// script.
class NativeCommands : public testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "garolan-commands-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, so the pattern's buffer becomes the new folder's path.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_root = pattern;
    fs::create_directory(m_root / "calls");
    fs::create_directory(m_root / "home");
    write_plain(m_root / "opener", recorder_script);
    // owner_all makes the script executable. Without it the opener could not start, and every open
    // test would take the failure path.
    fs::permissions(m_root / "opener", fs::perms::owner_all);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
  }

  const fs::path &root() const { return m_root; }

  // Every registry built here has the recording opener: no test can start a real browser.
  CommandRegistry registry(Variables variables) const {
    // try_emplace keeps an opener the test set itself, such as a path that does not exist.
    variables.try_emplace("GAROLAN_OPENER", (m_root / "opener").string());
    CommandRegistry commands;
    EXPECT_TRUE(register_native_commands(commands, platform::fixed_environment(variables)).ok());
    return commands;
  }
  CommandRegistry registry_with_profile() const {
    return registry({{"USERPROFILE", (m_root / "home").string()}});
  }

  // The openers that finished so far, each as its argument list.
  std::vector<std::vector<std::string>> calls() const {
    std::vector<std::vector<std::string>> found;
    for (const auto &entry : fs::directory_iterator(m_root / "calls")) {
      // A .part file is a record the script is still writing. Only renamed records are complete.
      if (entry.path().extension() == ".part")
        continue;
      std::vector<std::string> arguments;
      // One argument per line, matching how the script prints them.
      std::istringstream lines(read_file(entry.path()));
      for (std::string line; std::getline(lines, line);)
        arguments.push_back(line);
      found.push_back(arguments);
    }
    return found;
  }
  std::vector<std::vector<std::string>> wait_for_calls(std::size_t count) const {
    // The opener runs on its own, so its record may appear after the command answers. This polls
    // every 10 ms for up to 10 s.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (calls().size() < count && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(10ms);
    return calls();
  }
  void forget_calls() const {
    // Clears the records between links, so each check sees only its own call.
    for (const auto &entry : fs::directory_iterator(m_root / "calls"))
      fs::remove(entry.path());
  }

private:
  fs::path m_root;
};

Json save_arguments(std::string folder, std::string file, std::string base64, bool open_after) {
  return Json{{"dossierApp", folder},
              {"nomFichier", file},
              {"contenuBase64", base64},
              {"ouvrirApres", open_after}};
}

// The saved path when the command succeeded, else the error text prefixed with "error: ".
std::string save(const CommandRegistry &commands, const Json &arguments) {
  Result<std::string> answer = commands.invoke("enregistrer_fichier_local", arguments.dump());
  if (!answer)
    return "error: " + answer.error();
  return Json::parse(answer.value()).get<std::string>();
}

// --- enregistrer_fichier_local

TEST_F(NativeCommands, SavesDecodedBytesUnderTheDocumentsFolderWithSafeNames) {
  const std::string path =
      save(registry_with_profile(),
           save_arguments("TALVIK Garolan Pro", "Facture été/2026:01.pdf", "QU JD\n", false));
  const fs::path expected =
      root() / "home" / "Documents" / "TALVIK Garolan Pro" / "Facture _t__2026_01.pdf";
  EXPECT_EQ(path, expected.string());
  EXPECT_EQ(read_file(expected), "ABC");
  // Only the final name exists: no temporary file, and no subfolder from the slash.
  EXPECT_EQ(names_in(expected.parent_path()), std::set<std::string>{"Facture _t__2026_01.pdf"});
}

TEST_F(NativeCommands, FallsBackToDefaultFolderAndFileNames) {
  // ".." falls back to the default folder and a blank name to the default file name. Empty base64
  // writes an empty file.
  const std::string path = save(registry_with_profile(), save_arguments("..", "  ", "", false));
  const fs::path expected = root() / "home" / "Documents" / "TALVIK" / "document-talvik.pdf";
  EXPECT_EQ(path, expected.string());
  ASSERT_TRUE(fs::is_regular_file(expected));
  EXPECT_EQ(fs::file_size(expected), 0u);
}

struct BaseFolderCase {
  const char *label;
  Variables variables; // relative to the test's folder
  std::string expected_folder;
};

class NativeCommandsBaseFolder : public NativeCommands,
                                 public testing::WithParamInterface<BaseFolderCase> {};

TEST_P(NativeCommandsBaseFolder, SavesWhereTheEnvironmentSays) {
  Variables variables;
  for (const auto &[name, folder] : GetParam().variables)
    variables[name] = (root() / folder).string();
  const std::string path =
      save(registry(variables), save_arguments(".secret.", "a.txt", "QUJD", false));
  const fs::path expected = root() / GetParam().expected_folder / "secret" / "a.txt";
  EXPECT_EQ(path, expected.string());
  EXPECT_EQ(read_file(expected), "ABC");
}

// Each case also sets the variables ranked below it, which shows the order: USERPROFILE plus
// Documents, XDG_DOCUMENTS_DIR as is, HOME plus Documents, LOCALAPPDATA, then TMPDIR.
INSTANTIATE_TEST_SUITE_P(
    Environments, NativeCommandsBaseFolder,
    testing::Values(
        BaseFolderCase{"profile",
                       {{"USERPROFILE", "profile"}, {"HOME", "home"}, {"LOCALAPPDATA", "local"}},
                       "profile/Documents"},
        BaseFolderCase{"xdg_documents",
                       {{"XDG_DOCUMENTS_DIR", "xdg"}, {"HOME", "home"}, {"LOCALAPPDATA", "local"}},
                       "xdg"},
        BaseFolderCase{"home", {{"HOME", "home"}, {"LOCALAPPDATA", "local"}}, "home/Documents"},
        BaseFolderCase{"local_app_data", {{"LOCALAPPDATA", "local"}, {"TMPDIR", "tmp"}}, "local"},
        BaseFolderCase{"temporary", {{"TMPDIR", "tmp"}}, "tmp"}),
    [](const testing::TestParamInfo<BaseFolderCase> &info) {
      return std::string(info.param.label);
    });

TEST_F(NativeCommands, ReplacesAnExistingFileAndLeavesNoTemporaryFile) {
  CommandRegistry commands = registry_with_profile();
  // Six bytes first, then one byte. Reading back "D" shows the second save replaces the file
  // rather than writing over its start.
  const std::string first = save(commands, save_arguments("TALVIK", "x.csv", "QUJDREVG", false));
  const std::string second = save(commands, save_arguments("TALVIK", "x.csv", "RA==", false));
  EXPECT_EQ(first, second);
  EXPECT_EQ(read_file(second), "D");
  // Only x.csv remains, so replacing leaves no temporary file beside it.
  EXPECT_EQ(names_in(fs::path(second).parent_path()), std::set<std::string>{"x.csv"});
}

// The window's request body path: same folder, names and answer as the command, bytes as sent
// (any byte value, no base64), and the command's refusals before anything touches the disk.
TEST_F(NativeCommands, BodySaveMatchesTheCommand) {
  const platform::Environment environment =
      platform::fixed_environment({{"USERPROFILE", (root() / "home").string()},
                                   {"GAROLAN_OPENER", (root() / "opener").string()}});
  // The s suffix keeps the leading NUL; the body carries the bytes unencoded.
  const std::string bytes = "\x00\xff{\n  \"sel\": [\n    1\n  ]\n}"s;
  // The JSON has no contenuBase64; the bytes come in the second argument.
  Result<std::string> answer = save_local_file_body(
      R"({"dossierApp":"TALVIK Garolan Pro","nomFichier":"grl-sauvegarde-1.talvik.json","ouvrirApres":false})",
      bytes, environment);
  ASSERT_TRUE(answer.ok()) << answer.error();
  const fs::path expected =
      root() / "home" / "Documents" / "TALVIK Garolan Pro" / "grl-sauvegarde-1.talvik.json";
  EXPECT_EQ(Json::parse(answer.value()).get<std::string>(), expected.string());
  EXPECT_EQ(read_file(expected), bytes);

  // Names the file system may refuse are mended the command's way.
  Result<std::string> unsafe = save_local_file_body(
      R"({"dossierApp":"..","nomFichier":"../a:b.json","ouvrirApres":false})", "x", environment);
  ASSERT_TRUE(unsafe.ok()) << unsafe.error();
  // The body path and the command mend ".." and "../a:b.json" to the same path.
  EXPECT_EQ(Json::parse(unsafe.value()).get<std::string>(),
            save(registry_with_profile(), save_arguments("..", "../a:b.json", "QUJD", false)));
}

TEST_F(NativeCommands, BodySaveRefusesMissingArgumentsAndWritesNothing) {
  const platform::Environment environment =
      platform::fixed_environment({{"USERPROFILE", (root() / "home").string()}});
  // Cases: a missing dossierApp, a string for ouvrirApres, text that is not JSON, and an array
  // instead of an object.
  for (const char *arguments :
       {R"({"nomFichier":"a.json","ouvrirApres":false})",
        R"({"dossierApp":"T","nomFichier":"a.json","ouvrirApres":"non"})", "pas du JSON", "[]"}) {
    EXPECT_FALSE(save_local_file_body(arguments, "x", environment).ok()) << arguments;
  }
  EXPECT_TRUE(names_in(root() / "home").empty());
}

TEST_F(NativeCommands, InvalidBase64CreatesNothing) {
  // Bad base64 is refused before any folder is created.
  EXPECT_EQ(save(registry_with_profile(), save_arguments("TALVIK", "x.pdf", "QU*D", false)),
            "error: Caractère base64 invalide");
  EXPECT_TRUE(names_in(root() / "home").empty());
}

TEST_F(NativeCommands, FolderThatCannotBeCreatedIsReported) {
  // A file where Documents should be makes folder creation fail.
  write_plain(root() / "home" / "Documents", "a file where the folder should be");
  const std::string answer =
      save(registry_with_profile(), save_arguments("TALVIK", "x.pdf", "QUJD", false));
  EXPECT_TRUE(answer.starts_with("error: Création dossier impossible : ")) << answer;
  // Something must follow the prefix: the cause of the failure.
  EXPECT_GT(answer.size(), std::string("error: Création dossier impossible : ").size());
}

TEST_F(NativeCommands, FileThatCannotBeWrittenIsReported) {
  // A directory already at the target path makes the write fail with EISDIR.
  fs::create_directories(root() / "home" / "Documents" / "TALVIK" / "x.pdf");
  EXPECT_EQ(save(registry_with_profile(), save_arguments("TALVIK", "x.pdf", "QUJD", false)),
            "error: Écriture fichier impossible : " + std::generic_category().message(EISDIR));
  // The failed write leaves no temporary file in the folder.
  EXPECT_EQ(names_in(root() / "home" / "Documents" / "TALVIK"), std::set<std::string>{"x.pdf"});
}

TEST_F(NativeCommands, MissingOrMistypedArgumentFailsAndWritesNothing) {
  CommandRegistry commands = registry_with_profile();
  const Json complete = save_arguments("TALVIK", "x.pdf", "QUJD", false);
  // Each argument is tried both missing and with a wrong type. The error for a missing one must
  // name it.
  for (const char *key : {"dossierApp", "nomFichier", "contenuBase64", "ouvrirApres"}) {
    Json missing = complete;
    missing.erase(key);
    const std::string answer = save(commands, missing);
    EXPECT_TRUE(answer.starts_with("error: ")) << key;
    EXPECT_NE(answer.find(key), std::string::npos) << answer;

    Json mistyped = complete;
    // ouvrirApres gets the string "true", so text that looks boolean must not pass for a boolean.
    mistyped[key] = key == "ouvrirApres"s ? Json("true") : Json(12);
    EXPECT_TRUE(save(commands, mistyped).starts_with("error: ")) << key;
  }
  EXPECT_TRUE(names_in(root() / "home").empty());
}

TEST_F(NativeCommands, OpensTheSavedFileOnlyWhenAsked) {
  CommandRegistry commands = registry_with_profile();
  // This save has ouvrirApres false, so only the second path may be recorded.
  save(commands, save_arguments("TALVIK", "kept.pdf", "QUJD", false));
  const std::string opened = save(commands, save_arguments("TALVIK", "opened.pdf", "QUJD", true));
  EXPECT_EQ(wait_for_calls(1), (std::vector<std::vector<std::string>>{{opened}}));
}

TEST_F(NativeCommands, SaveSucceedsWhenTheOpenerCannotStart) {
  CommandRegistry commands = registry({{"USERPROFILE", (root() / "home").string()},
                                       {"GAROLAN_OPENER", (root() / "no-such-opener").string()}});
  // The opener path does not exist, yet the save still answers with the path and the file is
  // written.
  const std::string path = save(commands, save_arguments("TALVIK", "x.pdf", "QUJD", true));
  EXPECT_EQ(read_file(path), "ABC");
}

TEST_F(NativeCommands, PathThatIsNotUtf8IsAnsweredAsValidText) {
  // The lone byte 0xE9 is not valid UTF-8.
  const fs::path profile = root() / "home" / "caf\xE9";
  const std::string path = save(registry({{"USERPROFILE", profile.string()}}),
                                save_arguments("T", "x.pdf", "QUJD", false));
  // The answer replaces the invalid byte with the three bytes of U+FFFD, while the file goes to
  // the real path.
  EXPECT_EQ(path, (root() / "home" / "caf\xEF\xBF\xBD" / "Documents" / "T" / "x.pdf").string());
  EXPECT_EQ(read_file(profile / "Documents" / "T" / "x.pdf"), "ABC");
}

// --- ouvrir_url_externe

Result<std::string> open_link(const CommandRegistry &commands, const std::string &link) {
  return commands.invoke("ouvrir_url_externe", Json{{"url", link}}.dump());
}

TEST_F(NativeCommands, AllowedLinkReachesTheOpenerAsOneArgument) {
  CommandRegistry commands = registry({});
  const std::string planted = (root() / "planted").string();
  // These links carry shell syntax aimed at creating the planted file. If the opener got them
  // through a shell, the file would appear.
  for (const std::string &link : {
           "https://www.talvik.com/"s,
           "https://www.talvik.com/aide/garage?page=2#tarifs"s,
           "https://wa.me/22670000000?text=R%C3%A9paration%20termin%C3%A9e"s,
           "https://wa.me/1?text=ok; touch " + planted,
           "https://wa.me/1?text=$(touch " + planted + ")",
           "https://www.talvik.com/`touch " + planted + "`' \" | & > " + planted,
       }) {
    forget_calls();
    Result<std::string> answer = open_link(commands, link);
    ASSERT_TRUE(answer.ok()) << link << ": " << answer.error();
    EXPECT_EQ(answer.value(), "null");
    // The opener gets the whole link as its single, unchanged argument.
    EXPECT_EQ(wait_for_calls(1), (std::vector<std::vector<std::string>>{{link}})) << link;
  }
  EXPECT_FALSE(fs::exists(planted));
}

TEST_F(NativeCommands, RefusedLinkStartsNothing) {
  CommandRegistry commands = registry({});
  // Refused: an upper-case scheme or host, plain http, a missing path, lookalike hosts, the bare
  // domain, a leading space, other schemes and control characters.
  for (const std::string &link : {
           ""s,
           "HTTPS://wa.me/1"s,
           "https://WA.ME/1"s,
           "https://Www.talvik.com/"s,
           "http://wa.me/1"s,
           "http://www.talvik.com/"s,
           "https://wa.me"s,
           "https://wa.me.evil.example/"s,
           "https://www.talvik.com.evil.example/"s,
           "https://talvik.com/"s,
           " https://wa.me/1"s,
           "javascript:alert(1)"s,
           "file:///etc/passwd"s,
           "whatsapp://send?phone=1"s,
           "https://wa.me/1\nx"s,
           "https://wa.me/1\0x"s,
           "https://wa.me/1\x7F"s,
       }) {
    Result<std::string> answer = open_link(commands, link);
    ASSERT_FALSE(answer.ok()) << link;
    EXPECT_EQ(answer.error(), refusal) << link;
  }
  // One allowed link afterwards: had a refused one started the opener, it would show up too.
  ASSERT_TRUE(open_link(commands, "https://wa.me/1").ok());
  EXPECT_EQ(wait_for_calls(1), (std::vector<std::vector<std::string>>{{"https://wa.me/1"}}));
  // Waits longer, so a late record from a refused link would still arrive before the count.
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(calls().size(), 1u);
}

TEST_F(NativeCommands, OpenerThatCannotStartIsReported) {
  CommandRegistry commands = registry({{"GAROLAN_OPENER", (root() / "no-such-opener").string()}});
  Result<std::string> answer = open_link(commands, "https://wa.me/1");
  ASSERT_FALSE(answer.ok());
  // Unlike saving, a link whose opener cannot start is an error carrying the system's ENOENT
  // message.
  EXPECT_EQ(answer.error(),
            "Ouverture externe impossible : " + std::generic_category().message(ENOENT));
}

TEST_F(NativeCommands, LinkCommandNeedsItsArgument) {
  CommandRegistry commands = registry({});
  EXPECT_FALSE(commands.invoke("ouvrir_url_externe", "{}").ok());
  EXPECT_FALSE(commands.invoke("ouvrir_url_externe", R"({"url": 5})").ok());
  // Waits before checking, since an opener started by mistake would record its call
  // asynchronously.
  std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(calls().empty());
}

// --- lire_source_appareil and registration

TEST_F(NativeCommands, MachineSourceIsAlwaysText) {
  Result<std::string> answer = registry({}).invoke("lire_source_appareil", "{}");
  ASSERT_TRUE(answer.ok()) << answer.error();
  const Json source = Json::parse(answer.value());
  ASSERT_TRUE(source.is_string());
  EXPECT_EQ(source.get<std::string>(), platform::machine_source());
  // The source is never empty, whatever the machine reports.
  EXPECT_FALSE(source.get<std::string>().empty());
}

TEST(NativeCommandsRegistration, RegistersTheThreeCommandsOnce) {
  CommandRegistry commands;
  const platform::Environment environment = platform::fixed_environment({});
  ASSERT_TRUE(register_native_commands(commands, environment).ok());
  for (const char *name :
       {"enregistrer_fichier_local", "ouvrir_url_externe", "lire_source_appareil"})
    EXPECT_TRUE(commands.contains(name)) << name;
  // Registering again into the same registry fails, because the names are already taken.
  EXPECT_FALSE(register_native_commands(commands, environment).ok());
}

} // namespace
} // namespace garolan::commands

#endif // _WIN32
