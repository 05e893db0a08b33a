// One program per data folder on Windows, run for real under Wine: the named mutex of a folder is
// held once, whatever the case of its path, and another folder has its own.
#include <gtest/gtest.h>

#include <cwctype>
#include <filesystem>

#include "app/instance.hpp"

namespace garolan::instance {
namespace {

namespace fs = std::filesystem;

TEST(WindowsInstance, AFolderIsClaimedOnceWhateverItsCase) {
  const fs::path root = fs::temp_directory_path() / L"garolan-instance-\u00e9t\u00e9";
  const fs::path folder = canonical_folder(root / L"Donn\u00e9es");
  ASSERT_TRUE(claim_folder(folder));

  std::wstring shouted = folder.wstring();
  for (wchar_t &letter : shouted)
    letter = letter == L'\u00e9' ? L'\u00c9' : static_cast<wchar_t>(std::towupper(letter));
  Status again = claim_folder(fs::path(shouted));
  ASSERT_FALSE(again);
  EXPECT_NE(again.error().find("déjà ouvert"), std::string::npos) << again.error();

  EXPECT_TRUE(claim_folder(canonical_folder(root / L"Autres")));
  // The browser mode's answer when it is second: the running address (the opener that fails to
  // open it changes nothing).
  auto running = claim_for_browser_mode(
      platform::path_to_utf8(folder), 47850,
      platform::fixed_environment({{"GAROLAN_OPENER", "C:\\nulle-part\\ouvreur.exe"}}));
  ASSERT_TRUE(running.has_value());
  EXPECT_NE(running->find("http://127.0.0.1:47850/"), std::string::npos) << *running;
  fs::remove_all(root);
}

} // namespace
} // namespace garolan::instance
