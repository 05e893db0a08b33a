// The automatic backups end to end through the registry: saving into their folder (sousDossier on
// both save paths), listing, reading back and deleting, with real files in a temporary documents
// folder and decoys that a refused name must leave alone.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "commands/commands.hpp"
#include "commands/native.hpp"
#include "platform/platform.hpp"
#include "test_files.hpp"
#include "wifi/limits.hpp"

namespace garolan::commands {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace std::string_literals;
using test_files::names_in;
using test_files::read_file;
using test_files::write_plain;

constexpr const char *app_folder = "TALVIK Garolan Pro";
constexpr const char *backup = "grl-sauvegarde-auto-20261214-031000.talvik.json";

class AutoBackups : public testing::Test {
protected:
  void SetUp() override {
    // Clears whatever an earlier run with the same process id may have left, so every test starts
    // from an empty home.
    fs::remove_all(m_root);
    fs::create_directories(home());
    CommandRegistry commands;
    // An ASSERT in SetUp ends the test if registration fails. The registry is moved into the
    // fixture only once it holds the commands.
    ASSERT_TRUE(register_native_commands(commands, environment()).ok());
    m_commands = std::move(commands);
  }
  void TearDown() override {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing during teardown.
    fs::remove_all(m_root, ignored);
  }

  fs::path home() const { return m_root / "home"; }
  fs::path documents() const { return home() / "Documents"; }
  // The backups folder the commands are expected to use: Documents, then the app folder, then the
  // fixed subfolder name.
  fs::path folder() const { return documents() / app_folder / "Sauvegardes automatiques"; }
  platform::Environment environment() const {
    // Only USERPROFILE is set, so every command resolves Documents inside this test's own tree.
    return platform::fixed_environment({{"USERPROFILE", platform::path_to_utf8(home())}});
  }

  // The answer as JSON, or the error text as a JSON string prefixed with "error: ".
  Json call(std::string_view command, const Json &arguments) const {
    // Errors are folded into a JSON string, so one EXPECT_EQ can compare either a value or the
    // exact error text.
    Result<std::string> answer = m_commands.invoke(command, arguments.dump());
    if (!answer)
      return Json("error: " + answer.error());
    return Json::parse(answer.value());
  }
  Json list() const { return call("lister_sauvegardes_auto", {{"dossierApp", app_folder}}); }
  Json read(const std::string &name) const {
    return call("lire_sauvegarde_auto", {{"dossierApp", app_folder}, {"nomFichier", name}});
  }
  Json remove(const std::string &name) const {
    return call("supprimer_sauvegarde_auto", {{"dossierApp", app_folder}, {"nomFichier", name}});
  }
  void put(const std::string &name, std::string_view bytes) const {
    // Creates the backups folder on demand. A test that never calls put therefore has no folder at
    // all.
    fs::create_directories(folder());
    write_plain(folder() / name, bytes);
  }

private:
  // Named by process id, so test processes running at the same time each get their own tree.
  const fs::path m_root =
      fs::temp_directory_path() / ("garolan-sauvegardes-auto-" + std::to_string(::getpid()));
  CommandRegistry m_commands;
};

// Keeps the names in the order the answer gives them. Tests compare the whole vector, so order
// counts.
std::vector<std::string> listed_names(const Json &answer) {
  std::vector<std::string> names;
  for (const Json &file : answer.at("fichiers"))
    names.push_back(file.at("nom").get<std::string>());
  return names;
}

// --- lister_sauvegardes_auto

TEST_F(AutoBackups, ListsOnlyBackupFilesByNameWithSizeAndTime) {
  // The sizes 0, 1, 3, 3 and 5 bytes let the size map below tell the listed files apart.
  put("grl-sauvegarde-auto-20261214-031000.talvik.json", "abc");
  put("grl-sauvegarde-auto-20261213-235959.talvik.json", "");
  // Counters of one and three digits belong to a backup's form. The four-digit decoy below shows
  // that four digits do not.
  put("grl-sauvegarde-auto-20261214-031000-1.talvik.json", "abcde");
  put("grl-sauvegarde-auto-20261214-031000-999.talvik.json", "x");
  // A six-letter lowercase tag before the date is also a backup's form.
  put("grl-sauvegarde-auto-qzkfma-20261214-031000.talvik.json", "tag");
  // Each decoy breaks the form in one way: another name, a short date, a four-digit counter, an
  // extra suffix, or a missing .talvik part.
  for (const char *other : {"autre.json", "grl-sauvegarde-auto-2026.talvik.json",
                            "grl-sauvegarde-auto-20261214-031000-1000.talvik.json",
                            "grl-sauvegarde-auto-20261214-031000.talvik.json.part",
                            "grl-sauvegarde-auto-20261214-031000.json"})
    put(other, "not a backup");
  // A directory with a valid backup name must stay out of the list, since only files count.
  fs::create_directories(folder() / "grl-sauvegarde-auto-20261201-000000.talvik.json");
  // Gives the plain backup a known modification time, so its formatted value can be checked
  // exactly.
  const std::chrono::sys_seconds written =
      std::chrono::sys_days{std::chrono::year{2026} / 12 / 14} + 3h + 10min;
  fs::last_write_time(folder() / backup, std::chrono::file_clock::from_sys(written));

  const Json answer = list();
  ASSERT_TRUE(answer.is_object()) << answer;
  EXPECT_EQ(answer.at("dossier").get<std::string>(), platform::path_to_utf8(folder()));
  // The order follows byte comparison. '-' (0x2D) sorts before '.' (0x2E), so "-1" and "-999" come
  // before the plain name. The tag's 'q' sorts after every digit.
  EXPECT_EQ(listed_names(answer), (std::vector<std::string>{
                                      "grl-sauvegarde-auto-20261213-235959.talvik.json",
                                      "grl-sauvegarde-auto-20261214-031000-1.talvik.json",
                                      "grl-sauvegarde-auto-20261214-031000-999.talvik.json",
                                      "grl-sauvegarde-auto-20261214-031000.talvik.json",
                                      "grl-sauvegarde-auto-qzkfma-20261214-031000.talvik.json",
                                  }));
  std::map<std::string, std::uint64_t> sizes;
  for (const Json &file : answer.at("fichiers")) {
    sizes[file.at("nom")] = file.at("taille").get<std::uint64_t>();
    // Each time must be whole seconds with a trailing Z, with no fractional part and no offset.
    EXPECT_TRUE(std::regex_match(file.at("modifie").get<std::string>(),
                                 std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")))
        << file;
  }
  EXPECT_EQ(sizes, (std::map<std::string, std::uint64_t>{
                       {"grl-sauvegarde-auto-20261213-235959.talvik.json", 0},
                       {"grl-sauvegarde-auto-20261214-031000-1.talvik.json", 5},
                       {"grl-sauvegarde-auto-20261214-031000-999.talvik.json", 1},
                       {"grl-sauvegarde-auto-20261214-031000.talvik.json", 3},
                       {"grl-sauvegarde-auto-qzkfma-20261214-031000.talvik.json", 3},
                   }));
  // Index 3 is the plain backup in the order above. The time set on it comes back unchanged, so it
  // is reported in UTC.
  EXPECT_EQ(answer.at("fichiers")[3].at("modifie"), "2026-12-14T03:10:00Z");
}

struct FolderCase {
  const char *label;
  std::string app_folder; // as the UI sends it
  std::string expected;   // below the documents folder
};

class AutoBackupsFolder : public AutoBackups, public testing::WithParamInterface<FolderCase> {};

// Before the first backup there is no folder: the list is empty and looking creates nothing.
TEST_P(AutoBackupsFolder, MissingFolderListsEmptyAndStaysMissing) {
  const Json answer = call("lister_sauvegardes_auto", {{"dossierApp", GetParam().app_folder}});
  ASSERT_TRUE(answer.is_object()) << answer;
  // The folder is reported even when it does not exist, derived from the mended app folder.
  EXPECT_EQ(answer.at("dossier").get<std::string>(),
            platform::path_to_utf8(documents() / GetParam().expected / "Sauvegardes automatiques"));
  EXPECT_EQ(answer.at("fichiers"), Json::array());
  // Listing must create neither Documents nor anything else below home.
  EXPECT_TRUE(names_in(home()).empty());
}

// Mending turns "/" and ":" into "_" each. Both ".." and "" fall back to the default folder name.
INSTANTIATE_TEST_SUITE_P(
    AppFolders, AutoBackupsFolder,
    testing::Values(FolderCase{"as_given", app_folder, app_folder},
                    FolderCase{"mended", "TALVIK/Garolan:Pro", "TALVIK_Garolan_Pro"},
                    FolderCase{"parent_gives_the_default", "..", "TALVIK"},
                    FolderCase{"empty_gives_the_default", "", "TALVIK"}),
    [](const testing::TestParamInfo<FolderCase> &info) { return std::string(info.param.label); });

// --- lire_sauvegarde_auto

TEST_F(AutoBackups, ReadGivesTheFileBytesAsPaddedBase64) {
  // The s suffix keeps the embedded NUL bytes; a plain literal would end at the first one.
  std::string bytes = "\0\xff{\"sel\":\0}"s;
  // Appending all 256 byte values shows that no byte is altered on the way out.
  for (int value = 0; value < 256; ++value)
    bytes.push_back(static_cast<char>(value));
  put(backup, bytes);
  // The bytes 0x00 and 0xFF make 16 bits: three characters plus one '='. "AP8=" therefore pins the
  // padded form.
  put("grl-sauvegarde-auto-20261214-031000-7.talvik.json", "\0\xff"s);

  const Json whole = read(backup);
  ASSERT_TRUE(whole.is_string());
  Result<std::string> decoded = decode_base64(whole.get<std::string>());
  ASSERT_TRUE(decoded.ok()) << decoded.error();
  EXPECT_EQ(decoded.value(), bytes);
  EXPECT_EQ(read("grl-sauvegarde-auto-20261214-031000-7.talvik.json"), "AP8=");
}

// Names of the backups' form that are simply not there: looked for, not refused.
TEST_F(AutoBackups, MissingBackupIsReportedByName) {
  // Counters of one, two and three digits, and a tagged name with a counter, are all valid names.
  // The answer is therefore "introuvable", not a refusal.
  for (const char *name : {backup, "grl-sauvegarde-auto-20261214-031000-1.talvik.json",
                           "grl-sauvegarde-auto-20261214-031000-42.talvik.json",
                           "grl-sauvegarde-auto-20261214-031000-999.talvik.json",
                           "grl-sauvegarde-auto-qzkfma-20261214-031000-2.talvik.json"})
    EXPECT_EQ(read(name), "error: Sauvegarde automatique introuvable : "s + name);
  // Another file in the folder leaves the answer for a missing backup unchanged.
  put("autre.json", "x");
  EXPECT_EQ(read(backup), "error: Sauvegarde automatique introuvable : "s + backup);
}

#ifndef _WIN32
// A sparse file: past the limit without writing a gigabyte.
TEST_F(AutoBackups, ReadRefusesAFileOverTheLimitBeforeReadingIt) {
  put(backup, "");
  // resize_file puts the file one byte past the read limit without writing its content. Only a
  // size check made before reading can answer here.
  fs::resize_file(folder() / backup, wifi::limits::auto_backup_read_limit + 1);
  const std::string answer = read(backup).get<std::string>();
  // starts_with allows the message to carry more detail after the name.
  EXPECT_TRUE(answer.starts_with("error: Sauvegarde automatique trop volumineuse : "s + backup))
      << answer;
}
#endif

// --- supprimer_sauvegarde_auto

TEST_F(AutoBackups, DeleteRemovesOnceThenFindsNothing) {
  put(backup, "old");
  put("grl-sauvegarde-auto-20261215-031000.talvik.json", "kept");
  // true means a file was removed. The second call answers false rather than an error.
  EXPECT_EQ(remove(backup), true);
  EXPECT_EQ(remove(backup), false);
  // The other backup survives, so deleting takes only the named file.
  EXPECT_EQ(names_in(folder()),
            std::set<std::string>{"grl-sauvegarde-auto-20261215-031000.talvik.json"});
  // Nothing to delete and no folder either: still an answer, and still no folder.
  fs::remove_all(documents());
  // With Documents gone, delete still answers false and must not recreate any folder.
  EXPECT_EQ(remove(backup), false);
  EXPECT_FALSE(fs::exists(documents()));
}

TEST_F(AutoBackups, DeleteLeavesAFolderOfABackupsName) {
  // A directory bearing a valid backup name: delete must refuse it and keep it.
  fs::create_directories(folder() / backup);
  EXPECT_EQ(remove(backup), "error: Suppression sauvegarde automatique impossible : "s + backup +
                                " n'est pas un fichier");
  EXPECT_TRUE(fs::is_directory(folder() / backup));
}

// --- names: only a backup's own form reaches the disk, for reading as for deleting

TEST_F(AutoBackups, RefusedNamesTouchNothing) {
  put(backup, "the backup");
  put("autre.json", "decoy in the folder");
  put("grl-sauvegarde-auto-2026.talvik.json", "decoy with a short date");
  put("grl-sauvegarde-auto-20261214-031000-1234.talvik.json", "decoy with a long counter");
  // Decoys one and two levels above the backups folder catch a name that climbs out of it.
  write_plain(folder().parent_path() / "x", "decoy in the app folder");
  write_plain(documents() / "x", "decoy in the documents folder");
  // Every decoy with its content, checked after all the refused calls. A delete or write that
  // reached any of them shows up here.
  const std::map<fs::path, std::string> decoys = {
      {folder() / backup, "the backup"},
      {folder() / "autre.json", "decoy in the folder"},
      {folder() / "grl-sauvegarde-auto-2026.talvik.json", "decoy with a short date"},
      {folder() / "grl-sauvegarde-auto-20261214-031000-1234.talvik.json",
       "decoy with a long counter"},
      {folder().parent_path() / "x", "decoy in the app folder"},
      {documents() / "x", "decoy in the documents folder"},
  };

  // Each name breaks the backup form in one way: empty, parent steps with either slash, other file
  // names, wrong digit counts, the wrong separator, path prefixes or suffixes, surrounding spaces,
  // an embedded NUL, a trailing dot, upper case, a tag of the wrong length or case or without its
  // dash, a parent step in the tag, and absolute paths.
  const std::vector<std::string> names = {
      "",
      "../x",
      "../../x",
      "..\\x",
      "autre.json",
      "grl-sauvegarde-auto-2026.talvik.json",
      "grl-sauvegarde-auto-20261214-031000-1234.talvik.json",
      "grl-sauvegarde-auto-20261214-031000-.talvik.json",
      "grl-sauvegarde-auto-20261214-03100.talvik.json",
      "grl-sauvegarde-auto-2026121-0310000.talvik.json",
      "grl-sauvegarde-auto-20261214_031000.talvik.json",
      "grl-sauvegarde-auto-2026121a-031000.talvik.json",
      "grl-sauvegarde-auto-20261214-031000.talvik.json/../../x",
      "grl-sauvegarde-auto-20261214-031000.talvik.json\\..\\..\\x",
      "./grl-sauvegarde-auto-20261214-031000.talvik.json",
      "sub/grl-sauvegarde-auto-20261214-031000.talvik.json",
      " grl-sauvegarde-auto-20261214-031000.talvik.json",
      "grl-sauvegarde-auto-20261214-031000.talvik.json ",
      "grl-sauvegarde-auto-20261214-031000.talvik.json\0x"s,
      "grl-sauvegarde-auto-20261214-031000.talvik.json.",
      "GRL-SAUVEGARDE-AUTO-20261214-031000.TALVIK.JSON",
      "grl-sauvegarde-auto-qzkfm-20261214-031000.talvik.json",
      "grl-sauvegarde-auto-qzkfmab-20261214-031000.talvik.json",
      "grl-sauvegarde-auto-QZKFMA-20261214-031000.talvik.json",
      "grl-sauvegarde-auto-qzkfma20261214-031000.talvik.json",
      "grl-sauvegarde-auto-qzkfma-..-20261214-031000.talvik.json",
      "grl-sauvegarde-auto-\xD9\xA2\xD9\xA0\xD9\xA2\xD9\xA6\xD9\xA1\xD9\xA2\xD9\xA1\xD9\xA4-031000"
      ".talvik.json",
      platform::path_to_utf8(folder() / backup),
      platform::path_to_utf8(folder() / "autre.json"),
      "C:\\x",
  };
  // Both commands must refuse every name with the same message, which echoes the name as given.
  for (const std::string &name : names) {
    for (const char *command : {"lire_sauvegarde_auto", "supprimer_sauvegarde_auto"}) {
      SCOPED_TRACE(std::string(command) + " " + name);
      EXPECT_EQ(call(command, {{"dossierApp", app_folder}, {"nomFichier", name}}),
                "error: Nom de sauvegarde automatique refusé : " + name);
    }
  }
  for (const auto &[file, content] : decoys)
    EXPECT_EQ(read_file(file), content) << file;
}

TEST_F(AutoBackups, MissingOrMistypedArgumentsAreRefused) {
  put(backup, "the backup");
  struct Case {
    const char *command;
    Json arguments;
    const char *named; // the argument the error names
  };
  // A missing argument, a number where text is expected and an array where text is expected are
  // each refused. The error names the offending argument.
  for (const Case &bad : {
           Case{"lister_sauvegardes_auto", Json::object(), "dossierApp"},
           Case{"lister_sauvegardes_auto", {{"dossierApp", 3}}, "dossierApp"},
           Case{"lire_sauvegarde_auto", {{"nomFichier", backup}}, "dossierApp"},
           Case{"lire_sauvegarde_auto", {{"dossierApp", app_folder}}, "nomFichier"},
           Case{"lire_sauvegarde_auto",
                {{"dossierApp", app_folder}, {"nomFichier", 7}},
                "nomFichier"},
           Case{"supprimer_sauvegarde_auto", {{"dossierApp", app_folder}}, "nomFichier"},
           Case{"supprimer_sauvegarde_auto",
                {{"dossierApp", app_folder}, {"nomFichier", Json::array({backup})}},
                "nomFichier"},
       }) {
    SCOPED_TRACE(std::string(bad.command) + " " + bad.arguments.dump());
    const Json answer = call(bad.command, bad.arguments);
    // A refusal arrives as the folded error string, never as a value.
    ASSERT_TRUE(answer.is_string());
    EXPECT_TRUE(answer.get<std::string>().starts_with("error: Argument ")) << answer;
    EXPECT_NE(answer.get<std::string>().find(bad.named), std::string::npos) << answer;
  }
  // None of the refused calls touched the existing backup.
  EXPECT_EQ(read_file(folder() / backup), "the backup");
}

#ifndef _WIN32
// A link of a backup's name may lead out of the folder: never listed nor read, and deleting it
// takes the link, not what it leads to.
TEST_F(AutoBackups, LinksAreNeitherListedNorReadAndDeleteTakesTheLinkOnly) {
  // Two more valid names, made into symbolic links to a file and to a folder outside the backups
  // folder.
  const std::string to_file = "grl-sauvegarde-auto-20261214-040000.talvik.json";
  const std::string to_folder = "grl-sauvegarde-auto-20261214-050000.talvik.json";
  put(backup, "the backup");
  write_plain(home() / "secret.json", "outside");
  fs::create_directories(home() / "elsewhere");
  write_plain(home() / "elsewhere" / "kept", "inside a linked folder");
  fs::create_symlink(home() / "secret.json", folder() / to_file);
  fs::create_directory_symlink(home() / "elsewhere", folder() / to_folder);

  // Only the real file is listed; both links are left out.
  EXPECT_EQ(listed_names(list()), std::vector<std::string>{backup});
  for (const std::string &link : {to_file, to_folder})
    EXPECT_EQ(read(link),
              "error: Sauvegarde automatique illisible : " + link + " n'est pas un fichier");

  // Deleting a link answers true and removes only the link entry.
  EXPECT_EQ(remove(to_file), true);
  EXPECT_EQ(remove(to_folder), true);
  EXPECT_EQ(names_in(folder()), std::set<std::string>{backup});
  // Both targets keep their content, so deleting did not follow the links.
  EXPECT_EQ(read_file(home() / "secret.json"), "outside");
  EXPECT_EQ(read_file(home() / "elsewhere" / "kept"), "inside a linked folder");
}
#endif

// --- sousDossier: the UI writes each backup into their folder with the ordinary save

Json save_arguments(const Json &subfolder) {
  // The ordinary save's four arguments. "AP8A" carries the three bytes that expect_saved reads
  // back.
  Json arguments = {{"dossierApp", app_folder},
                    {"nomFichier", backup},
                    {"contenuBase64", "AP8A"},
                    {"ouvrirApres", false}};
  // A discarded JSON value marks the case where sousDossier is left out entirely.
  if (!subfolder.is_discarded())
    arguments["sousDossier"] = subfolder;
  return arguments;
}

struct SubfolderCase {
  const char *label;
  Json subfolder;       // discarded: the argument is left out
  std::string expected; // folder of the saved file, below the app folder
};

class AutoBackupsSubfolder : public AutoBackups, public testing::WithParamInterface<SubfolderCase> {
protected:
  // Checks the answered path, the bytes, and that Documents holds only the app folder. A subfolder
  // escaping upward would add another entry there.
  void expect_saved(const Json &answer) const {
    const fs::path expected = documents() / app_folder / GetParam().expected / backup;
    ASSERT_TRUE(answer.is_string()) << answer;
    EXPECT_EQ(answer.get<std::string>(), platform::path_to_utf8(expected));
    EXPECT_EQ(read_file(expected), "\0\xff\0"s);
    EXPECT_EQ(names_in(documents()), std::set<std::string>{app_folder});
  }
};

TEST_P(AutoBackupsSubfolder, CommandSavesThere) {
  expect_saved(call("enregistrer_fichier_local", save_arguments(GetParam().subfolder)));
}

TEST_P(AutoBackupsSubfolder, BodySavesThere) {
  Json arguments = save_arguments(GetParam().subfolder);
  arguments.erase("contenuBase64");
  // The body path takes raw bytes instead of base64, so contenuBase64 is removed from the
  // arguments.
  Result<std::string> answer = save_local_file_body(arguments.dump(), "\0\xff\0"s, environment());
  ASSERT_TRUE(answer.ok()) << answer.error();
  expect_saved(Json::parse(answer.value()));
}

// Absent, empty and ".." all save straight into the app folder. "/", ":" and "\\" become "_", and
// "../.." becomes a single "_", so every case stays inside the app folder.
INSTANTIATE_TEST_SUITE_P(
    Subfolders, AutoBackupsSubfolder,
    testing::Values(SubfolderCase{"absent", Json(Json::value_t::discarded), ""},
                    SubfolderCase{"empty", "", ""},
                    SubfolderCase{"backups", "Sauvegardes automatiques",
                                  "Sauvegardes automatiques"},
                    SubfolderCase{"mended", "Sauvegardes/auto:2026", "Sauvegardes_auto_2026"},
                    SubfolderCase{"parents_stay_inside", "../..", "_"},
                    SubfolderCase{"parent_names_no_subfolder", "..", ""},
                    SubfolderCase{"backslash_stays_inside", "..\\x", "_x"}),
    [](const testing::TestParamInfo<SubfolderCase> &info) {
      return std::string(info.param.label);
    });

// What the UI does for each automatic backup: save, list, read back, prune.
TEST_F(AutoBackups, SavedBackupIsListedReadAndDeleted) {
  // Saves into the backups subfolder, so the list command finds the file.
  Json arguments = save_arguments("Sauvegardes automatiques");
  arguments["contenuBase64"] = "eyJ2IjoxfQ==";
  ASSERT_TRUE(call("enregistrer_fichier_local", arguments).is_string());
  const Json listed = list();
  ASSERT_EQ(listed_names(listed), std::vector<std::string>{backup});
  // Twelve base64 characters ending in two '=' give 12/4*3 = 9 bytes, minus 2 for padding: 7.
  EXPECT_EQ(listed.at("fichiers")[0].at("taille"), 7);
  // Reading returns the exact text that was sent, since the encoder writes padded standard base64.
  EXPECT_EQ(read(backup), "eyJ2IjoxfQ==");
  EXPECT_EQ(remove(backup), true);
  EXPECT_EQ(list().at("fichiers"), Json::array());
}

TEST_F(AutoBackups, MistypedSubfolderIsRefusedOnBothSavePathsAndWritesNothing) {
  // A number, a boolean, null and an array are each refused; sousDossier must be text.
  for (const Json &subfolder : {Json(12), Json(true), Json(nullptr), Json::array({"a"})}) {
    SCOPED_TRACE(subfolder.dump());
    const Json answer = call("enregistrer_fichier_local", save_arguments(subfolder));
    ASSERT_TRUE(answer.is_string());
    EXPECT_EQ(answer.get<std::string>(), "error: Argument invalide pour la commande "
                                         "enregistrer_fichier_local : sousDossier (texte attendu)");

    Json arguments = save_arguments(subfolder);
    arguments.erase("contenuBase64");
    Result<std::string> body = save_local_file_body(arguments.dump(), "x", environment());
    ASSERT_FALSE(body.ok());
    // The body path gives the same message, without the "error: " prefix that call adds.
    EXPECT_EQ(body.error(), "Argument invalide pour la commande enregistrer_fichier_local : "
                            "sousDossier (texte attendu)");
  }
  // Neither save path wrote anything, not even the Documents folder.
  EXPECT_TRUE(names_in(home()).empty());
}

TEST(AutoBackupsRegistration, RegistersItsThreeCommands) {
  CommandRegistry commands;
  // An environment with no variables still registers all three commands.
  ASSERT_TRUE(register_native_commands(commands, platform::fixed_environment({})).ok());
  for (const char *name :
       {"lister_sauvegardes_auto", "lire_sauvegarde_auto", "supprimer_sauvegarde_auto"})
    EXPECT_TRUE(commands.contains(name)) << name;
}

} // namespace
} // namespace garolan::commands
