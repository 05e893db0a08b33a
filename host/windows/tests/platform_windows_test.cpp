// The Windows side of the platform layer and of the listener, run for real under Wine: folders
// from the environment, UTF-16 paths with accents, the safe write over an existing file, the
// machine identifier from the registry, secure random bytes, exclusive port binding, and the
// Wi-Fi server on Winsock.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "fixture_assets.hpp"
#include "platform/platform.hpp"
#include "wifi/server.hpp"
#include "wifi/wifi_server.hpp"
#include "wifi_support.hpp"

namespace garolan {
namespace {

using Variables = std::map<std::string, std::string, std::less<>>;

TEST(WindowsFolders, FollowTheFallbackOrder) {
  struct Case {
    const char *label;
    Variables variables;
    std::wstring documents;
    std::wstring local;
  };
  // Each case gives an environment and the folders expected from it. When USERPROFILE is missing,
  // documents fall back to LOCALAPPDATA, then to TMP. "accents" checks that a UTF-8 variable
  // becomes the matching UTF-16 path.
  const Case cases[] = {
      {"profile",
       {{"USERPROFILE", "C:\\Users\\Abdou"}, {"LOCALAPPDATA", "D:\\Local"}},
       L"C:\\Users\\Abdou\\Documents",
       L"D:\\Local"},
      {"no_profile",
       {{"LOCALAPPDATA", "D:\\Local"}, {"TMP", "E:\\Tmp"}},
       L"D:\\Local",
       L"D:\\Local"},
      {"temp_only", {{"TMP", "E:\\Tmp"}}, L"E:\\Tmp", L""},
      {"accents",
       {{"USERPROFILE", "C:\\Users\\Aïcha Ngoma"}},
       L"C:\\Users\\A\u00efcha Ngoma\\Documents",
       L""},
  };
  for (const Case &c : cases) {
    const platform::Environment environment = platform::fixed_environment(c.variables);
    EXPECT_EQ(platform::documents_folder(environment).native(), c.documents) << c.label;
    // An empty expected local folder means that case does not check it.
    if (!c.local.empty()) {
      EXPECT_EQ(platform::local_app_data_folder(environment).native(), c.local) << c.label;
    }
  }
}

TEST(WindowsPaths, Utf8AndUtf16RoundTrip) {
  // The emoji lies outside the Basic Multilingual Plane, so in UTF-16 it needs a surrogate pair;
  // the round trip checks that both directions handle it.
  const std::string name = "Reçu — Garage Étoile ñ 😀.pdf";
  const std::filesystem::path path = platform::path_from_utf8(name);
  EXPECT_EQ(path.native(), L"Re\u00e7u \u2014 Garage \u00c9toile \u00f1 \U0001F600.pdf");
  EXPECT_EQ(platform::path_to_utf8(path), name);
}

TEST(WindowsFiles, SafeWriteReplacesAnAccentedFileAndLeavesNoTemporary) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / platform::path_from_utf8("garolan-essai-é");
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::filesystem::path target = folder / platform::path_from_utf8("Facture été ñ.pdf");
  ASSERT_TRUE(platform::write_file_safely(target, "first version"));
  // The second write lands on an existing file, which is the case being tested.
  ASSERT_TRUE(platform::write_file_safely(target, "second"));
  std::ifstream file(target, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "second");
  file.close();
  std::set<std::wstring> left;
  for (const auto &entry : std::filesystem::directory_iterator(folder))
    left.insert(entry.path().filename().native());
  // Only the target itself may remain, so any temporary file used by the safe write must be gone.
  EXPECT_EQ(left, std::set<std::wstring>{target.filename().native()});
  std::filesystem::remove_all(folder);
}

TEST(WindowsDevice, MachineIdentifierComesFromTheRegistry) {
  const std::string identifier = platform::machine_source();
  EXPECT_NE(identifier, platform::machine_source_fallback);
  // 36 characters is the length of a GUID's text with hyphens and no braces.
  EXPECT_EQ(identifier.size(), 36u) << identifier; // a GUID's text
}

TEST(WindowsRandom, BytesDifferFromOneDrawToTheNext) {
  std::array<unsigned char, 32> a{};
  std::array<unsigned char, 32> b{};
  ASSERT_TRUE(platform::secure_random(a));
  ASSERT_TRUE(platform::secure_random(b));
  // Two independent 32-byte draws being equal is vanishingly unlikely, so equality here means the
  // source is not random.
  EXPECT_NE(a, b);
}

TEST(WindowsListener, APortTakenIsRefusedToASecondListener) {
  // Port 0 lets the system choose a free port, and held.port then holds the one assigned.
  Result<wifi::Listener> first = wifi::open_listener("127.0.0.1", 0);
  ASSERT_TRUE(first) << first.error();
  wifi::Listener held = first.value();
  Result<wifi::Listener> second = wifi::open_listener("127.0.0.1", held.port);
  EXPECT_FALSE(second) << "two listeners on port " << held.port;
  wifi::close_listener(held);
  // Once the first listener is closed, the same port must bind again.
  Result<wifi::Listener> again = wifi::open_listener("127.0.0.1", held.port);
  EXPECT_TRUE(again) << (again ? "" : again.error());
  if (again) {
    wifi::Listener freed = again.value();
    wifi::close_listener(freed);
  }
}

} // namespace
} // namespace garolan

namespace garolan::wifi {
namespace {

// The Wi-Fi server on Winsock: a busy port moves it to the next one, and clients served at once
// each get their whole answer.
TEST(WindowsWifiServer, BusyPortMovesToTheNextAndServesConcurrentClients) {
  // The held listener keeps this port busy, so the server has to look for another one.
  Result<Listener> probe = open_listener("127.0.0.1", 0);
  ASSERT_TRUE(probe) << probe.error();
  Listener busy = probe.value();
  garolan::testing::FixtureAssets assets{{"index.html", "<html><head></head><body></body></html>"}};
  WifiShared shared{assets.store(),
                    ServerSettings{.listen_address = "127.0.0.1", .probe_targets = {}}};
  Result<Json> status = start_server(shared, busy.port, testing::garage_snapshot().dump());
  ASSERT_TRUE(status) << status.error();
  EXPECT_EQ(status.value()["actif"], true);
  const auto port = status.value()["port"].get<std::uint16_t>();
  // Starting from the busy port, the server is expected to take the very next one.
  EXPECT_EQ(port, busy.port + 1);

  std::vector<std::thread> clients;
  // The vector is sized before any thread starts, and each thread writes only its own slot i, so
  // concurrent writes never reallocate or overlap.
  std::vector<std::string> answers(8);
  for (std::size_t i = 0; i < answers.size(); ++i)
    clients.emplace_back([&, i] {
      answers[i] = testing::exchange(port, "GET /api/wifi/info HTTP/1.1\r\nHost: t\r\n\r\n");
    });
  for (std::thread &client : clients)
    client.join();
  for (const std::string &answer : answers) {
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 200 OK")) << answer;
    EXPECT_NE(testing::http_body(answer).find("\"mode_principal\":true"), std::string::npos);
  }
  // The server is stopped before the busy listener is released, so the test ends with neither port
  // held.
  stop_server(shared);
  close_listener(busy);
}

} // namespace
} // namespace garolan::wifi
