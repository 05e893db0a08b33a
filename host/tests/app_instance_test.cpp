// One program per data folder: the folder's identity (every spelling of one folder gives one id,
// two folders two ids, always a valid bus name), the session bus detection and the folder lock.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "app/instance.hpp"
#include "base/product.hpp"

namespace garolan::instance {
namespace {

namespace fs = std::filesystem;

// Fixture giving each test a fresh temporary root folder, removed with everything in it
// afterwards, so folders, links, sockets and lock files never carry over between tests.
class InstanceFolder : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern must be a writable string, and
    // root is read back from it only after the call has succeeded.
    std::string pattern = (fs::temp_directory_path() / "garolan-instance-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root = pattern;
  }
  void TearDown() override { fs::remove_all(root); }
  fs::path root;
};

TEST_F(InstanceFolder, EverySpellingOfOneFolderIsOneFolder) {
  // The folder does not exist yet, and the is_directory check shows that canonical_folder creates
  // it before resolving it.
  const fs::path folder = canonical_folder(root / "donnees");
  EXPECT_TRUE(fs::is_directory(folder));
  fs::create_symlink(folder, root / "lien");
  // A trailing slash, a round trip through "..", a symbolic link and a "." with an empty last part
  // must all resolve to the same canonical path.
  for (const fs::path &spelling : {root / "donnees/", root / "donnees" / ".." / "donnees",
                                   root / "lien", root / "." / "lien" / ""})
    EXPECT_EQ(canonical_folder(spelling), folder) << spelling;
  // Two different folders give two keys, and every key has the fixed length folder_key_digits.
  EXPECT_NE(folder_key(folder), folder_key(canonical_folder(root / "autres")));
  EXPECT_EQ(folder_key(folder).size(), folder_key_digits);
}

TEST_F(InstanceFolder, ApplicationIdsAreValidAndTellFoldersApart) {
  const fs::path standard = canonical_folder(root / "standard");
  // The standard folder keeps the bare package id; every other folder gets the package id plus
  // ".d" and a per-folder part that must pass GLib's id check even for accents, spaces,
  // apostrophes or a leading digit, while the set catches any two folders given one id.
  EXPECT_EQ(application_id(standard, standard), product::package_id);
  std::set<std::string> ids{product::package_id};
  for (const char *name : {"donnees", "Données du garage", "9-chiffres.d'abord", "a b"}) {
    const std::string id = application_id(canonical_folder(root / name), standard);
    EXPECT_TRUE(g_application_id_is_valid(id.c_str())) << id;
    EXPECT_TRUE(id.starts_with(std::string(product::package_id) + ".d")) << id;
    EXPECT_TRUE(ids.insert(id).second) << id;
  }
}

TEST_F(InstanceFolder, SessionBusIsFoundWithoutStartingOne) {
  // Detection only reads the environment: an address variable counts as a bus even though its path
  // does not exist, and nothing is ever connected to or started.
  EXPECT_TRUE(has_session_bus(
      platform::fixed_environment({{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nulle/part"}})));
  EXPECT_FALSE(has_session_bus(platform::fixed_environment({})));
  // With only XDG_RUNTIME_DIR set, a bus is found only when that folder holds an entry named "bus"
  // that is a socket; a missing entry and a plain file both give false.
  EXPECT_FALSE(has_session_bus(platform::fixed_environment({{"XDG_RUNTIME_DIR", root.string()}})));
  // A plain file named "bus" is no bus.
  std::ofstream(root / "bus") << "";
  EXPECT_FALSE(has_session_bus(platform::fixed_environment({{"XDG_RUNTIME_DIR", root.string()}})));
  fs::remove(root / "bus");

  // Binding a Unix socket is enough to create the socket file "bus" in the runtime folder, with no
  // listen or accept, so the check looks at the file's type and not at a live server.
  const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(server, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = (root / "bus").string();
  // sun_path has a fixed size, and copy writes no terminating zero; the zero-initialised address
  // supplies it, provided the path is strictly shorter than the array.
  ASSERT_LT(path.size(), sizeof address.sun_path);
  path.copy(address.sun_path, path.size());
  ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
  EXPECT_TRUE(has_session_bus(platform::fixed_environment({{"XDG_RUNTIME_DIR", root.string()}})));
  ::close(server);
}

TEST_F(InstanceFolder, DefaultFolderFollowsTheUserDataFolder) {
  // XDG_DATA_HOME wins over HOME; without it the folder falls back to HOME/.local/share, and in
  // both cases window::storage_folder_name is appended.
  EXPECT_EQ(
      default_data_folder(platform::fixed_environment({{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}})),
      fs::path("/x") / window::storage_folder_name);
  EXPECT_EQ(default_data_folder(platform::fixed_environment({{"HOME", "/h"}})),
            fs::path("/h/.local/share") / window::storage_folder_name);
}

// The lock belongs to an open file, so a second claim in this same process is refused just as
// one from another process would be.
TEST_F(InstanceFolder, AFolderIsClaimedOnce) {
  const fs::path folder = canonical_folder(root / "donnees");
  // The first claim keeps its lock for the rest of the test; the refusal must name the folder and
  // say "déjà ouvert", the lock file stays on disk, and a different folder can still be claimed.
  ASSERT_TRUE(claim_folder(folder));
  Status again = claim_folder(folder);
  ASSERT_FALSE(again);
  EXPECT_NE(again.error().find("déjà ouvert"), std::string::npos) << again.error();
  EXPECT_NE(again.error().find(folder.string()), std::string::npos) << again.error();
  EXPECT_TRUE(fs::exists(folder / lock_file_name));
  EXPECT_TRUE(claim_folder(canonical_folder(root / "autres")));
}

} // namespace
} // namespace garolan::instance
