// Which folder the host picks from the environment, for documents and for its own files.
#include <gtest/gtest.h>

#ifndef _WIN32

#include <map>
#include <string>

#include "platform/platform.hpp"

namespace garolan::platform {
namespace {

using Variables = std::map<std::string, std::string, std::less<>>;

// One environment and the folder it must produce. label becomes the test name through the name
// lambda in each instantiation.
struct FolderCase {
  const char *label;
  Variables variables;
  std::string expected;
};

// Every variable either lookup reads, each with a distinct value, so the result shows which
// variable was chosen.
const Variables everything = {{"USERPROFILE", "/profile"},    {"XDG_DOCUMENTS_DIR", "/xdg-docs"},
                              {"HOME", "/home/garage"},       {"LOCALAPPDATA", "/local"},
                              {"XDG_DATA_HOME", "/xdg-data"}, {"TMPDIR", "/scratch"}};

// The map is taken by value, so each case erases names from its own copy and everything stays
// whole.
Variables without(Variables variables, std::initializer_list<const char *> names) {
  for (const char *name : names)
    variables.erase(name);
  return variables;
}

class PlatformDocumentsFolder : public testing::TestWithParam<FolderCase> {};

// fixed_environment turns the map into an Environment, so the real process variables play no part.
TEST_P(PlatformDocumentsFolder, FollowsTheFallbackOrder) {
  EXPECT_EQ(documents_folder(fixed_environment(GetParam().variables)).string(),
            GetParam().expected);
}

// Documents order: USERPROFILE plus Documents, then XDG_DOCUMENTS_DIR as is, then HOME plus
// Documents, then LOCALAPPDATA, then TMPDIR, and /tmp when nothing is set.
INSTANTIATE_TEST_SUITE_P(
    Environments, PlatformDocumentsFolder,
    testing::Values(
        FolderCase{"profile_first", everything, "/profile/Documents"},
        FolderCase{"empty_profile_counts_as_unset",
                   [] {
                     Variables v = everything;
                     v["USERPROFILE"] = "";
                     return v;
                   }(),
                   "/xdg-docs"},
        FolderCase{"xdg_documents", without(everything, {"USERPROFILE"}), "/xdg-docs"},
        FolderCase{"home_documents", without(everything, {"USERPROFILE", "XDG_DOCUMENTS_DIR"}),
                   "/home/garage/Documents"},
        FolderCase{"local_app_data",
                   without(everything, {"USERPROFILE", "XDG_DOCUMENTS_DIR", "HOME"}), "/local"},
        FolderCase{
            "temp_from_tmpdir",
            without(everything, {"USERPROFILE", "XDG_DOCUMENTS_DIR", "HOME", "LOCALAPPDATA"}),
            "/scratch"},
        FolderCase{"temp_default", {}, "/tmp"}),
    [](const testing::TestParamInfo<FolderCase> &info) { return std::string(info.param.label); });

class PlatformLocalAppDataFolder : public testing::TestWithParam<FolderCase> {};

TEST_P(PlatformLocalAppDataFolder, FollowsTheFallbackOrder) {
  EXPECT_EQ(local_app_data_folder(fixed_environment(GetParam().variables)).string(),
            GetParam().expected);
}

// Own-files order: LOCALAPPDATA, then XDG_DATA_HOME, then HOME plus .local/share, then TMPDIR,
// then /tmp.
INSTANTIATE_TEST_SUITE_P(
    Environments, PlatformLocalAppDataFolder,
    testing::Values(FolderCase{"local_app_data_first", everything, "/local"},
                    FolderCase{"xdg_data_home", without(everything, {"LOCALAPPDATA"}), "/xdg-data"},
                    FolderCase{"home_local_share",
                               without(everything, {"LOCALAPPDATA", "XDG_DATA_HOME"}),
                               "/home/garage/.local/share"},
                    FolderCase{"temp",
                               without(everything, {"LOCALAPPDATA", "XDG_DATA_HOME", "HOME"}),
                               "/scratch"},
                    FolderCase{"temp_default", {}, "/tmp"}),
    [](const testing::TestParamInfo<FolderCase> &info) { return std::string(info.param.label); });

// value gives nullopt for empty text as well as for a missing name. That is why an empty
// USERPROFILE falls through to the next variable.
TEST(PlatformEnvironmentValue, EmptyAndMissingLookupsGiveNothing) {
  EXPECT_EQ(fixed_environment({{"A", ""}}).value("A"), std::nullopt);
  EXPECT_EQ(fixed_environment({}).value("A"), std::nullopt);
  EXPECT_EQ(Environment{}.value("HOME"), std::nullopt);
  EXPECT_EQ(fixed_environment({{"A", "x"}}).value("A"), "x");
}

} // namespace
} // namespace garolan::platform

#endif // _WIN32
