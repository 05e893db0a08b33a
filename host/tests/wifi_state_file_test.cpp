// The Wi-Fi state file: what a restart finds in it (the mutations the main device had not written
// included), the group commit of its writes, and the temporary files a crash leaves behind.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>
#include <unistd.h>

#include "platform/platform.hpp"
#include "test_files.hpp"
#include "wifi/state_writer.hpp"
#include "wifi_support.hpp"

namespace garolan::wifi {
namespace {

using namespace testing;

class StateFile : public ::testing::Test {
protected:
  void SetUp() override {
    std::filesystem::remove_all(m_root);
    first.state_root = m_root;
    publish_snapshot(first, garage_snapshot());
    load_state_file(first, start_ms);
    m_token = login(first, start_ms, "gil", pin_gil, pass_gil);
    ASSERT_FALSE(m_token.empty());
  }
  void TearDown() override { std::filesystem::remove_all(m_root); }

  Answer mutate(WifiRuntime &state, const std::string &body) {
    return call(state, start_ms, "POST", "/api/wifi/mutate", body, m_token);
  }
  // A new run: the snapshot the main device publishes at its start, then the state file.
  void restart(WifiRuntime &next, const Json &snapshot = garage_snapshot()) {
    flush_state_file(first);
    next.state_root = m_root;
    publish_snapshot(next, snapshot);
    load_state_file(next, start_ms + 1000);
  }
  std::filesystem::path file() const {
    return m_root / "TALVIK" / "com.talvik.garolan" / "wifi_state.json";
  }
  static std::vector<std::string> operations(const Json &taken) {
    std::vector<std::string> names;
    for (const Json &mutation : taken["mutations"])
      names.push_back(mutation["op_uuid"]);
    return names;
  }

  const std::filesystem::path m_root = std::filesystem::temp_directory_path() /
                                       ("garolan-etat-fichier-" + std::to_string(::getpid()));
  WifiRuntime first;
  std::string m_token;
};

// Accepted and not yet taken when the process ended: offered again by the next run's take, and
// shown to collaborators over the tables the main device publishes at its start.
TEST_F(StateFile, MutationsNotTakenSurviveARestart) {
  ASSERT_EQ(mutate(first, upsert_body("op-1", "or-1", 5)).status, 200);
  ASSERT_EQ(mutate(first, upsert_body("op-2", "or-new")).status, 200);
  ASSERT_EQ(mutate(first, delete_body("op-3", "or-old")).status, 200);

  WifiRuntime next;
  restart(next);
  EXPECT_EQ(next.tables.find("ordres_reparation")->size(), 2u);
  EXPECT_EQ((*next.tables.record("ordres_reparation", "or-1"))["version_enregistrement"], 6);
  EXPECT_EQ(mutate(next, upsert_body("op-2", "or-new")).body["idempotent"], true);
  Json taken = take_mutations(next, start_ms + 1000);
  EXPECT_EQ(operations(taken), (std::vector<std::string>{"op-1", "op-2", "op-3"}));
  EXPECT_EQ(taken["mutations"][0]["utilisateur"], "gil");
  EXPECT_EQ(taken["mutations"][1]["record"]["numero_fiche"], "OR-op-2");
}

// Taken, but the main device has not published since: it may not have written them yet, so a
// crash now offers them again (it skips a record it already holds). Its publication ends that.
TEST_F(StateFile, TakenMutationsLeaveTheFileAtTheNextPublication) {
  ASSERT_EQ(mutate(first, upsert_body("op-1", "or-1", 5)).status, 200);
  take_mutations(first, start_ms);
  ASSERT_EQ(mutate(first, upsert_body("op-2", "or-2")).status, 200);
  {
    WifiRuntime crashed_before_publishing;
    restart(crashed_before_publishing);
    EXPECT_EQ(operations(take_mutations(crashed_before_publishing, start_ms)),
              (std::vector<std::string>{"op-1", "op-2"}));
  }
  publish_snapshot(first, garage_snapshot());
  WifiRuntime after_publication;
  restart(after_publication);
  EXPECT_EQ(operations(take_mutations(after_publication, start_ms)),
            std::vector<std::string>{"op-2"});
}

// Later loads of the same run (a start while running, or after a stop) find the mutations in
// memory and bring none back twice.
TEST_F(StateFile, OnlyTheFirstLoadOfARunBringsMutationsBack) {
  ASSERT_EQ(mutate(first, upsert_body("op-1", "or-1", 5)).status, 200);
  flush_state_file(first);
  load_state_file(first, start_ms);
  EXPECT_EQ(operations(take_mutations(first, start_ms)), std::vector<std::string>{"op-1"});
}

// The file keeps the keys it always had: a file written before mutations were kept loads, and
// mutations are one line each after them.
TEST_F(StateFile, KeepsItsFormerKeysAndReadsFormerFiles) {
  ASSERT_EQ(mutate(first, upsert_body("op-1", "or-1", 5)).status, 200);
  flush_state_file(first);
  const std::string text = test_files::read_file(file());
  Json saved = Json::parse(text);
  std::vector<std::string> keys;
  for (const auto &[key, value] : saved.items())
    keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"sessions", "applied_op_uuids", "revision",
                                            "pending_mutations"}));
  EXPECT_NE(text.find("\n    {\"op_uuid\":\"op-1\",\"type\":\"upsert\""), std::string::npos)
      << text;

  saved.erase("pending_mutations");
  saved["pending_mutations"] = Json::parse(R"([{"type":"autre","table":"t"},{"type":"delete"},7,
      {"op_uuid":"op-x","type":"delete","table":"caisse","id":"k-1","utilisateur":"gil"}])");
  test_files::write_plain(file(), saved.dump(2));
  WifiRuntime next;
  next.state_root = m_root;
  publish_snapshot(next, garage_snapshot());
  load_state_file(next, start_ms);
  EXPECT_EQ(operations(take_mutations(next, start_ms)), std::vector<std::string>{"op-x"})
      << "entries that are no mutation are dropped";

  saved.erase("pending_mutations");
  test_files::write_plain(file(), saved.dump(2));
  WifiRuntime former;
  former.state_root = m_root;
  publish_snapshot(former, garage_snapshot());
  load_state_file(former, start_ms);
  EXPECT_EQ(former.sessions.size(), 1u);
  EXPECT_EQ(former.applied_operations.list(), std::deque<std::string>{"op-1"});
  EXPECT_TRUE(take_mutations(former, start_ms)["mutations"].empty());
}

// Unfinished temporary files of crashed writers are swept at the first load; one that this
// process is writing right now is not.
TEST_F(StateFile, TemporaryFilesOfCrashedWritersAreRemovedAtStart) {
  flush_state_file(first);
  const std::filesystem::path folder = file().parent_path();
  const std::string ours = ".wifi_state.json.tmp-" + [] {
    char hex[32];
    std::snprintf(hex, sizeof hex, "%llx", static_cast<unsigned long long>(::getpid()));
    return std::string(hex);
  }() + "-0-1";
  for (const std::string &name :
       {std::string(".wifi_state.json.tmp-1-0-5"), std::string(".wifi_state.json.tmp-ffff7-3-9"),
        ours, std::string("autre.txt"), std::string(".wifi_state.json.tmp-zz")})
    test_files::write_plain(folder / name, "x");

  WifiRuntime next;
  restart(next);
  EXPECT_EQ(
      test_files::names_in(folder),
      (std::set<std::string>{"wifi_state.json", ours, "autre.txt", ".wifi_state.json.tmp-zz"}));
}

// Saves asked for while a write runs are all written by the next one, and each waits for the
// write that holds it; with the state's lock given, the state is pictured once per write too.
TEST(StateFileWriter, GroupsTheSavesThatArriveDuringAWrite) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("garolan-groupe-" + std::to_string(::getpid())) / "f.json";
  for (const bool guarded : {false, true}) {
    std::mutex state_lock;
    std::mutex mutex;
    std::condition_variable changed;
    bool first_started = false;
    bool first_may_end = false;
    std::atomic<int> pictures{0};
    std::atomic<int> texts{0};
    int version = 0; // the state, guarded by state_lock
    StateFileWriter writer;
    if (guarded)
      writer.guard_with(state_lock);
    auto picture = [&]() -> std::optional<StateFileWriter::Content> {
      ++pictures;
      const int pictured = version;
      return StateFileWriter::Content{file, [&, pictured] {
                                        std::unique_lock lock(mutex);
                                        first_started = true;
                                        changed.notify_all();
                                        changed.wait(lock, [&] { return first_may_end; });
                                        ++texts;
                                        return "version " + std::to_string(pictured);
                                      }};
    };
    std::vector<std::uint64_t> tickets;
    {
      std::scoped_lock lock(state_lock);
      tickets.push_back(writer.save(picture));
    }
    {
      std::unique_lock lock(mutex);
      changed.wait(lock, [&] { return first_started; });
    }
    for (int i = 1; i <= 50; ++i) {
      std::scoped_lock lock(state_lock);
      version = i;
      tickets.push_back(writer.save(picture));
    }
    {
      std::scoped_lock lock(mutex);
      first_may_end = true;
    }
    changed.notify_all();
    for (std::uint64_t ticket : tickets)
      EXPECT_TRUE(writer.wait(ticket)) << guarded;
    EXPECT_EQ(texts.load(), 2) << "one write for the fifty saves; guarded " << guarded;
    EXPECT_EQ(pictures.load(), guarded ? 2 : 51) << guarded;
    EXPECT_EQ(test_files::read_file(file), "version 50") << guarded;
  }
  std::filesystem::remove_all(file.parent_path());
}

// A failed write fails its tickets; the next save that succeeds covers them again.
TEST(StateFileWriter, AFailedWriteIsReportedToItsWaiters) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("garolan-echec-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  test_files::write_plain(folder, "un fichier, pas un dossier");
  StateFileWriter writer;
  auto content = [&](std::string text) {
    return [&, text] {
      return std::optional(StateFileWriter::Content{folder / "f.json", [text] { return text; }});
    };
  };
  const std::uint64_t failed = writer.save(content("a"));
  Status outcome = writer.wait(failed);
  EXPECT_FALSE(outcome);
  EXPECT_FALSE(outcome.ok() ? false : outcome.error().empty()) << "the system's text";

  std::filesystem::remove(folder);
  const std::uint64_t later = writer.save(content("b"));
  EXPECT_TRUE(writer.wait(later));
  EXPECT_TRUE(writer.wait(failed)) << "a newer content on disk holds the older change";
  std::filesystem::remove_all(folder);
}

} // namespace
} // namespace garolan::wifi
