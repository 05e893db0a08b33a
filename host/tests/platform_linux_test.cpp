// Linux services with real files and processes: the safe-write helper, the detached opener and the
// machine identifier. The opener is always a recording script: no browser is ever started.
#include <gtest/gtest.h>

#ifndef _WIN32

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/platform.hpp"
#include "test_files.hpp"

namespace garolan::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Gives the system text for an errno value, which the failure tests compare against the returned
// error.
std::string error_text(int code) { return std::generic_category().message(code); }

using test_files::names_in;
using test_files::read_file;
using test_files::write_plain;

// Each test gets a fresh directory from mkdtemp and has it removed, with its contents, afterwards.
// Removal errors are ignored so cleanup cannot fail a test.
class PlatformFolder : public testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "garolan-platform-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_root = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
  }
  const fs::path &root() const { return m_root; }

private:
  fs::path m_root;
};

// --- Safe writes

using PlatformSafeWrite = PlatformFolder;

// The bytes include a NUL and a high byte, hence the explicit length of 11. names_in checks that
// no temporary file is left beside the target.
TEST_F(PlatformSafeWrite, WritesExactBytesAndLeavesOnlyTheTarget) {
  const std::string bytes("%PDF\0\xFF\n\r"
                          "end",
                          11);
  ASSERT_TRUE(write_file_safely(root() / "doc.pdf", bytes).ok());
  EXPECT_EQ(read_file(root() / "doc.pdf"), bytes);
  EXPECT_EQ(names_in(root()), std::set<std::string>{"doc.pdf"});
}

TEST_F(PlatformSafeWrite, ReplacesAnExistingFile) {
  write_plain(root() / "doc.pdf", "old content that is longer");
  ASSERT_TRUE(write_file_safely(root() / "doc.pdf", "new").ok());
  EXPECT_EQ(read_file(root() / "doc.pdf"), "new");
  EXPECT_EQ(names_in(root()), std::set<std::string>{"doc.pdf"});
}

TEST_F(PlatformSafeWrite, MissingFolderFailsWithTheSystemText) {
  Status written = write_file_safely(root() / "absent" / "doc.pdf", "x");
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error(), error_text(ENOENT));
  EXPECT_TRUE(names_in(root()).empty());
}

// A non-empty directory at the target makes the write fail with EISDIR. The directory, its file
// and the folder listing must be unchanged.
TEST_F(PlatformSafeWrite, FailedRenameRemovesTheWrittenTemporaryFile) {
  fs::create_directory(root() / "doc.pdf");
  write_plain(root() / "doc.pdf" / "inside", "kept");
  Status written = write_file_safely(root() / "doc.pdf", "x");
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error(), error_text(EISDIR));
  EXPECT_EQ(names_in(root()), std::set<std::string>{"doc.pdf"});
  EXPECT_EQ(read_file(root() / "doc.pdf" / "inside"), "kept");
}

// Sets a file size limit for this process, the way a full disk or a quota stops a write midway.
class FileSizeLimit {
public:
  // Only the soft limit is lowered. SIGXFSZ is ignored so that going past the limit makes the
  // write return EFBIG instead of ending the process.
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &m_saved);
    m_saved_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = m_saved;
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &m_saved);
    std::signal(SIGXFSZ, m_saved_handler);
  }

private:
  rlimit m_saved{};
  void (*m_saved_handler)(int) = nullptr;
};

TEST_F(PlatformSafeWrite, WriteStoppedMidwayKeepsTheOldFileIntact) {
  write_plain(root() / "doc.pdf", "old document");
  // The lambda ends the limit's scope before any check or read_file runs, so only the write itself
  // is limited. Its 64 KiB cannot fit under 1024 bytes.
  Status written = [&] {
    FileSizeLimit limit(1024);
    return write_file_safely(root() / "doc.pdf", std::string(64 * 1024, 'n'));
  }();
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error(), error_text(EFBIG));
  EXPECT_EQ(read_file(root() / "doc.pdf"), "old document");
  EXPECT_EQ(names_in(root()), std::set<std::string>{"doc.pdf"});
}

// Six threads each write their own 200 KiB payload ten times to one path. The final file must
// equal one whole payload, with no leftover files.
TEST_F(PlatformSafeWrite, ConcurrentWritersNeverMixTheirBytes) {
  std::vector<std::string> payloads;
  for (char c = 'a'; c < 'a' + 6; ++c)
    payloads.emplace_back(200 * 1024, c);
  std::vector<std::thread> writers;
  std::atomic<int> failures{0};
  for (const std::string &payload : payloads)
    writers.emplace_back([this, &payload, &failures] {
      for (int round = 0; round < 10; ++round)
        if (!write_file_safely(root() / "doc.pdf", payload).ok())
          ++failures;
    });
  for (std::thread &writer : writers)
    writer.join();
  EXPECT_EQ(failures, 0);
  EXPECT_NE(std::find(payloads.begin(), payloads.end(), read_file(root() / "doc.pdf")),
            payloads.end());
  EXPECT_EQ(names_in(root()), std::set<std::string>{"doc.pdf"});
}

// --- Opener

// Records its arguments and how it was started, and publishes the record with one rename so the
// test never reads half of it.
constexpr const char *recorder_script = R"(#!/bin/sh
session=$(cut -d' ' -f6 /proc/$$/stat)
stdin=$(readlink /proc/$$/fd/0)
stdout=$(readlink /proc/$$/fd/1)
record="$(dirname "$0")/calls/$$"
{
  printf 'session=%s\npid=%s\nstdin=%s\nstdout=%s\n' "$session" "$$" "$stdin" "$stdout"
  for argument in "$@"; do printf 'arg=%s\n' "$argument"; done
} > "$record.part"
mv "$record.part" "$record"
)";

struct OpenerCall {
  std::vector<std::string> arguments;
  std::string session;
  std::string pid;
  std::string stdin_target;
  std::string stdout_target;
};

// Each line is split at the first '=', so values may contain '='. Unknown keys are ignored, and
// each arg line appends one argument in order.
OpenerCall parse_call(const std::string &text) {
  OpenerCall call;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const auto equals = line.find('=');
    const std::string key = line.substr(0, equals);
    const std::string value = line.substr(equals + 1);
    if (key == "arg")
      call.arguments.push_back(value);
    if (key == "session")
      call.session = value;
    if (key == "pid")
      call.pid = value;
    if (key == "stdin")
      call.stdin_target = value;
    if (key == "stdout")
      call.stdout_target = value;
  }
  return call;
}

// Whether the process is still our child: running, or ended and never waited for (a zombie).
bool is_child(const std::string &pid) {
  // The process name in stat is in parentheses and may contain spaces or ')', so fields are read
  // after the last ')': state, then the parent id.
  const std::string stat = read_file(fs::path("/proc") / pid / "stat");
  const auto after_name = stat.rfind(')');
  if (after_name == std::string::npos)
    return false;
  std::istringstream fields(stat.substr(after_name + 1));
  std::string state;
  std::string parent_id;
  fields >> state >> parent_id;
  return parent_id == std::to_string(::getpid());
}

class PlatformOpener : public PlatformFolder {
protected:
  void SetUp() override {
    PlatformFolder::SetUp();
    fs::create_directory(root() / "calls");
    write_plain(root() / "opener", recorder_script);
    fs::permissions(root() / "opener", fs::perms::owner_all);
  }

  Environment environment() const {
    // GAROLAN_OPENER points the open functions at the recorder script instead of a real opener.
    return fixed_environment({{"GAROLAN_OPENER", (root() / "opener").string()}});
  }

  // Polls every 10 ms for up to 10 seconds and skips .part files. On timeout it returns the
  // records found so far, and the tests' size checks catch a missing call.
  std::vector<OpenerCall> wait_for_calls(std::size_t count) const {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    std::vector<fs::path> done;
    while (std::chrono::steady_clock::now() < deadline) {
      done.clear();
      for (const auto &entry : fs::directory_iterator(root() / "calls"))
        if (entry.path().extension() != ".part")
          done.push_back(entry.path());
      if (done.size() >= count)
        break;
      std::this_thread::sleep_for(10ms);
    }
    std::vector<OpenerCall> calls;
    for (const fs::path &file : done)
      calls.push_back(parse_call(read_file(file)));
    return calls;
  }
};

// The link mixes ;, $(), backticks, quotes, a pipe, & and > around touch commands. If a shell
// parsed it, the planted file would appear.
TEST_F(PlatformOpener, LinkArrivesAsOneArgumentAndNoShellReadsIt) {
  const std::string planted = (root() / "planted").string();
  const std::string link = "https://wa.me/1?text=a; touch " + planted + " $(touch " + planted +
                           ") `touch " + planted + "` ' \" | & > " + planted;
  ASSERT_TRUE(open_link(link, environment()).ok());
  std::vector<OpenerCall> calls = wait_for_calls(1);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].arguments, std::vector<std::string>{link});
  EXPECT_FALSE(fs::exists(planted));
}

TEST_F(PlatformOpener, FileArrivesAsOneArgument) {
  // The space checks that the path is not split into words. The file itself is never created,
  // since only the recorder receives the path.
  const fs::path file = root() / "Mes documents" / "Facture _t_.pdf";
  ASSERT_TRUE(open_file(file, environment()).ok());
  std::vector<OpenerCall> calls = wait_for_calls(1);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].arguments, std::vector<std::string>{file.string()});
}

// A session id equal to the pid means the opener started its own session. The loop then gives the
// host up to 10 seconds to reap it.
TEST_F(PlatformOpener, RunsDetachedWithoutOurStreamsAndIsReaped) {
  ASSERT_TRUE(open_link("https://wa.me/1", environment()).ok());
  std::vector<OpenerCall> calls = wait_for_calls(1);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].session, calls[0].pid) << "the opener leads its own session";
  EXPECT_EQ(calls[0].stdin_target, "/dev/null");
  EXPECT_EQ(calls[0].stdout_target, "/dev/null");

  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (is_child(calls[0].pid) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(10ms);
  EXPECT_FALSE(is_child(calls[0].pid)) << "the ended opener was never reaped";
}

// Both a missing full path and a bare program name must return the ENOENT text from the open call
// itself.
TEST_F(PlatformOpener, MissingProgramFailsWithTheSystemText) {
  for (const std::string &program :
       {(root() / "no-such-opener").string(), std::string("garolan-no-such-opener")}) {
    Status opened = open_link("https://wa.me/1", fixed_environment({{"GAROLAN_OPENER", program}}));
    ASSERT_FALSE(opened.ok()) << program;
    EXPECT_EQ(opened.error(), error_text(ENOENT)) << program;
  }
}

// --- Machine identifier

struct MachineIdCase {
  const char *label;
  std::optional<std::string> first;
  std::optional<std::string> second;
  std::string expected;
};

class PlatformMachineSource : public PlatformFolder,
                              public testing::WithParamInterface<MachineIdCase> {};

TEST_P(PlatformMachineSource, ReadsTheFirstNonEmptyFileTrimmed) {
  const std::vector<fs::path> files = {root() / "machine-id", root() / "dbus-machine-id"};
  if (GetParam().first)
    write_plain(files[0], *GetParam().first);
  if (GetParam().second)
    write_plain(files[1], *GetParam().second);
  EXPECT_EQ(machine_source_from_files(files), GetParam().expected);
}

// The first file with non-blank text wins, trimmed. A missing, empty or whitespace-only file falls
// through, and POSTE-LOCAL-FALLBACK comes back when neither qualifies.
INSTANTIATE_TEST_SUITE_P(
    Files, PlatformMachineSource,
    testing::Values(MachineIdCase{"both_missing", std::nullopt, std::nullopt,
                                  "POSTE-LOCAL-FALLBACK"},
                    MachineIdCase{"first_trimmed", " 0f1e2d3c4b5a69788796a5b4c3d2e1f0 \n", "other",
                                  "0f1e2d3c4b5a69788796a5b4c3d2e1f0"},
                    MachineIdCase{"first_missing", std::nullopt, "dbus-id\n", "dbus-id"},
                    MachineIdCase{"first_empty", "", "dbus-id\n", "dbus-id"},
                    MachineIdCase{"first_blank_second_missing", "\n \t\n", std::nullopt,
                                  "POSTE-LOCAL-FALLBACK"},
                    MachineIdCase{"both_empty", "", "", "POSTE-LOCAL-FALLBACK"}),
    [](const testing::TestParamInfo<MachineIdCase> &info) {
      return std::string(info.param.label);
    });

// A directory in place of the first file is skipped like a missing file, not reported as an error.
TEST_F(PlatformFolder, MachineSourceSkipsAFolderInPlaceOfTheFile) {
  fs::create_directory(root() / "machine-id");
  write_plain(root() / "dbus-machine-id", "dbus-id");
  const std::vector<fs::path> files = {root() / "machine-id", root() / "dbus-machine-id"};
  EXPECT_EQ(machine_source_from_files(files), "dbus-id");
}

} // namespace
} // namespace garolan::platform

#endif // _WIN32
