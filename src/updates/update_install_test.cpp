// Installing an update against a fake release server, into a program in a temporary folder:
// signed packages replace it and restart it once; every refused package leaves the folder as it
// was and restarts nothing.
#include "updates/update_install.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <thread>
#include <set>

#include "app/build_info.h"
#include "support/child_exit.h"
#include "support/fake_http_server.h"
#include "support/minisign_signer.h"
#include "support/patience.h"
#include "support/temp_home.h"

namespace quorvel {
namespace {

using testing::FakeHttpServer;
using testing::TestSigningKey;

// What the executable holds before an install; finding it again afterwards shows that nothing was
// replaced.
constexpr std::string_view kOldProgram = "the running program";

// Spelled out here rather than shared with the installer, so a change to the comment's form on one
// side makes the signed packages fail.
std::string release_comment(std::string_view version) {
  return "quorvel " + std::string(version) + " linux " + build_arch();
}

// Bytes run 0, 31, 62 and so on, wrapping below 251. As 251 is prime, the pattern repeats every
// 251 bytes and does not line up with power-of-two blocks, so a lost or misplaced block shows in a
// comparison.
std::string package_bytes(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 31 % 251);
  return bytes;
}

// Gives each test its own folder, server and signing key. A test serves a package, offers it,
// calls install and then looks at the folder and the recorded hook calls.
class UpdateInstallTest : public ::testing::Test {
 protected:
  UpdateInstallTest() {
    // mkdtemp writes the chosen name over the X's, so the pattern has to be a modifiable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-install-XXXXXX").string();
    folder = mkdtemp(pattern.data());
    executable = folder / "quorvel";
    write_program(kOldProgram);
  }
  ~UpdateInstallTest() override { std::filesystem::remove_all(folder); }

  // Mode "wb" empties an existing file first, so this also puts the old program back after an
  // install.
  void write_program(std::string_view bytes) {
    FILE* file = fopen(executable.c_str(), "wb");
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
    ::chmod(executable.c_str(), 0755);
  }
  // Must equal the address that the endpoint in install() expands to; otherwise the manifest
  // request finds no answer.
  std::string manifest_path() const {
    return "/api/v1/update/linux/" + std::string(build_arch()) + "/" + std::string(quorvel_version());
  }
  // The manifest offers `version` at `url` with `signature`; the package is served at /package.
  void offer(std::string_view version, const std::string& signature, std::string url = {}) {
    // The values are pasted into the JSON unescaped, so none may contain a quote or a backslash.
    // Base64 signatures and plain addresses fit.
    if (url.empty()) url = server.url("/package");
    server.answer(manifest_path(), 200,
                  R"({"version":")" + std::string(version) + R"(","url":")" + url + R"(","signature":")" +
                      signature + R"("})");
  }
  // With `sized` false the reply announces no length, which is how the tests reach the path
  // without progress.
  void serve_package(std::string bytes, bool sized = true) {
    server.answer("/package", FakeHttpServer::Reply{200, std::move(bytes), sized});
  }
  // The default user is the one that created the folder. Passing another id makes the program look
  // like a copy installed by someone else, without needing a second account.
  Status install(const std::string& public_key, uid_t user = ::geteuid(), PackageLimits limits = {}) {
    const UpdateConfig config{server.url("/api/v1/update/{{target}}/{{arch}}/{{current_version}}"), public_key};
    const InstallHooks hooks{[this](int percent) { progress.push_back(percent); },
                             [this](std::string_view line) { log.emplace_back(line); },
                             [this] {
                               // Counted before the test's own action, so the count stands
                               // whatever `on_restart` does.
                               ++restarts;
                               if (on_restart) on_restart();
                             }};
    return install_update(config, {executable, user}, hooks, limits);
  }
  // A temporary package left behind would appear here as a second name beside "quorvel".
  std::set<std::string> folder_names() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
  }
  // Counts downloads apart from manifest requests; the comparison adds 1 for a match and 0
  // otherwise.
  size_t package_requests() const {
    size_t count = 0;
    for (const auto& request : server.requests()) count += request.path == "/package";
    return count;
  }

  std::filesystem::path folder;
  std::filesystem::path executable;
  FakeHttpServer server;
  TestSigningKey key;
  std::vector<int> progress;
  std::vector<std::string> log;
  int restarts = 0;
  // Optional extra work for the restart hook, run inside install_update before it returns.
  std::function<void()> on_restart;
};

TEST_F(UpdateInstallTest, ASignedPackageReplacesTheProgramAndRestartsItOnce) {
  // Minisign has two signature forms: the legacy one signs the file's bytes, the prehashed one
  // signs a hash of them. The installer has to accept both.
  for (bool prehashed : {true, false}) {
    SCOPED_TRACE(prehashed ? "prehashed" : "legacy");
    // The fixture is shared by both rounds, so the program, log and restart count start afresh.
    // Without this the second round would find the first one's package and pass without
    // installing.
    write_program(kOldProgram);
    log.clear();
    restarts = 0;
    const std::string package = package_bytes(5000);
    serve_package(package);
    offer("99.0.0", key.sign(package, release_comment("99.0.0"), prehashed));

    auto installed = install(key.public_key_file_base64());
    ASSERT_TRUE(installed) << installed.error().message;
    EXPECT_EQ(testing::read_text_file(executable), package);
    struct stat info {};
    ASSERT_EQ(::stat(executable.c_str(), &info), 0);
    // The mask drops the file type and keeps the permission bits along with set-user-ID,
    // set-group-ID and sticky, so none of those may be set either.
    EXPECT_EQ(info.st_mode & 07777, 0755u);
    EXPECT_EQ(folder_names(), std::set<std::string>{"quorvel"});
    EXPECT_EQ(log, std::vector<std::string>{"installed update 99.0.0"});
    EXPECT_EQ(restarts, 1);
  }
}

// The restart starts the installed file for real, in a child: a copy of the package still open
// for writing anywhere in this process would make that fail with "Text file busy".
TEST_F(UpdateInstallTest, TheRestartStartsTheInstalledProgram) {
  const std::filesystem::path started = folder / "started";
  // A shell script serves as the package because the kernel can run it directly, and the file it
  // writes proves that it ran.
  const std::string package = "#!/bin/sh\necho started > '" + started.string() + "'\n";
  serve_package(package);
  offer("99.0.0", key.sign(package, release_comment("99.0.0")));
  pid_t child = -1;
  on_restart = [&] {
    // The parent gets the child's id and returns, so the install can finish. The child gets 0 and
    // goes on to become the installed program. A failed fork gives -1, also returns, and is caught
    // by the check on `child` below.
    child = ::fork();
    if (child != 0) return;
    // execv returns only on failure. The child then leaves with 26 for a busy file or 27 for any
    // other error, and _exit keeps it from running the test program's cleanup.
    char* argv[] = {const_cast<char*>(executable.c_str()), nullptr};
    ::execv(executable.c_str(), argv);
    ::_exit(errno == ETXTBSY ? 26 : 27);
  };
  auto installed = install(key.public_key_file_base64());
  ASSERT_TRUE(installed) << installed.error().message;
  ASSERT_GT(child, 0);

  const auto ended = testing::wait_for_child_exit(child, testing::kPatience);
  ASSERT_TRUE(ended) << "the restarted program did not end within a minute";
  const int status = *ended;
  // The exit code has a meaning only for a child that ended by itself, not for one killed by a
  // signal.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 26) << "Text file busy";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // Read after the child has ended, so the script's output is complete.
  EXPECT_EQ(testing::read_text_file(started), "started\n");
}

TEST_F(UpdateInstallTest, APackageSignedByMinisignInstalls) {
  // Keys and the signed original stay outside the fixture's folder, which holds just the program.
  testing::TempHome keys;
  const testing::MinisignTool minisign(keys.home());
  // The other tests sign with the project's own test signer, so they still cover installing where
  // the tool is absent.
  if (!minisign.ready()) GTEST_SKIP() << "Debian's minisign is not installed";
  const std::string package = package_bytes(70'000);
  const auto file = keys.write("package", package);
  serve_package(package);
  offer("99.0.0", minisign.sign(file, release_comment("99.0.0")));

  auto installed = install(minisign.public_key_file_base64());
  ASSERT_TRUE(installed) << installed.error().message;
  EXPECT_EQ(testing::read_text_file(executable), package);
  EXPECT_EQ(restarts, 1);
}

TEST_F(UpdateInstallTest, ARefusedUpdateChangesNothingAndDoesNotRestart) {
  const std::string package = package_bytes(4096);
  const TestSigningKey other_key;
  std::string changed = package;
  // Flips one bit and keeps the length: byte 1000 is 31000 % 251 = 127 and becomes 126. Size
  // checks can't notice that, so the refusal must come from the signature.
  changed[1000] ^= 1;
  // One refusal: `arrange` sets the server up just before the install, and `error` is the exact
  // message expected. A row names the user or the limits only where they cause the refusal.
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::string error;
    uid_t user = ::geteuid();
    PackageLimits limits{};
  };
  const Case cases[] = {
      {"a changed byte",
       [&] {
         serve_package(changed);
         offer("99.0.0", key.sign(package, release_comment("99.0.0")));
       },
       "the package doesn't match its signature"},
      {"another key",
       [&] {
         serve_package(package);
         // The manifest's signature is valid for these bytes, but install() is given the public
         // half of `key`, not of `other_key`.
         offer("99.0.0", other_key.sign(package, release_comment("99.0.0")));
       },
       "the package was signed with another key"},
      // An old release's package, signed in its day, offered as a new one.
      {"a comment naming another version",
       [&] {
         serve_package(package);
         // Key, bytes and signature all agree here; the version in the signed comment is the one
         // thing that differs from the offer.
         offer("99.0.0", key.sign(package, release_comment("0.0.1")));
       },
       "the package is signed for another release"},
      {"an older version",
       [&] {
         serve_package(package);
         offer("0.0.1", key.sign(package, release_comment("0.0.1")));
       },
       "Quorvel is already up to date"},
      {"a remote http address",
       [&] { offer("99.0.0", key.sign(package, release_comment("99.0.0")), "http://releases.example/package"); },
       "not requested: only https addresses are used"},
      {"an oversized package",
       [&] {
         // The package's 4096 bytes exceed the row's limit of 1024.
         serve_package(package);
         offer("99.0.0", key.sign(package, release_comment("99.0.0")));
       },
       "the download is larger than 1024 bytes", ::geteuid(), PackageLimits{.max_bytes = 1024}},
      {"an oversized package without a size",
       [&] {
         // With no announced length, the limit can be noticed only from the bytes that arrive.
         serve_package(package, false);
         offer("99.0.0", key.sign(package, release_comment("99.0.0")));
       },
       "the download is larger than 1024 bytes", ::geteuid(), PackageLimits{.max_bytes = 1024}},
      {"another user's folder",
       [&] {
         // Everything about the package is valid, so the user id one above the real one is the
         // sole ground for refusal.
         serve_package(package);
         offer("99.0.0", key.sign(package, release_comment("99.0.0")));
       },
       "This copy of Quorvel is updated by the system's package manager", ::geteuid() + 1},
      {"a missing package",
       [&] {
         // Takes the place of the package that earlier rows left at this path, since all rows use
         // one server.
         server.answer("/package", 404, "no such file");
         offer("99.0.0", key.sign(package, release_comment("99.0.0")));
       },
       "Download request failed with status: 404 Not Found"},
      {"a broken signature", [&] { serve_package(package); offer("99.0.0", "bm90IGEgc2lnbmF0dXJl"); },
       "the package's signature can't be read"},
  };
  // The rows share one folder and never reset it, which works because a refusal must leave it
  // unchanged; a row that did install would also upset the rows after it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    auto installed = install(key.public_key_file_base64(), c.user, c.limits);
    ASSERT_FALSE(installed);
    EXPECT_EQ(installed.error().message, c.error);
    EXPECT_EQ(testing::read_text_file(executable), kOldProgram);
    EXPECT_EQ(folder_names(), std::set<std::string>{"quorvel"});
    EXPECT_EQ(restarts, 0);
    // The log line is written after the replacement, so an entry here would mean the program had
    // been replaced.
    EXPECT_TRUE(log.empty());
  }
}

TEST_F(UpdateInstallTest, NothingIsDownloadedForACopyTheSystemInstalled) {
  serve_package(package_bytes(100));
  offer("99.0.0", key.sign(package_bytes(100), release_comment("99.0.0")));
  EXPECT_FALSE(install(key.public_key_file_base64(), ::geteuid() + 1));
  // The ownership test comes before the download, so the refusal costs no package request.
  EXPECT_EQ(package_requests(), 0u);
}

TEST_F(UpdateInstallTest, ProgressIsReportedPerChunkOnlyWhenTheSizeIsKnown) {
  // 3 MiB, enough to arrive in several chunks, which the check for more than one report relies on.
  const std::string package = package_bytes(3 << 20);
  offer("99.0.0", key.sign(package, release_comment("99.0.0")));
  serve_package(package);
  ASSERT_TRUE(install(key.public_key_file_base64()));
  ASSERT_GT(progress.size(), 1u);
  // Equal neighbours are allowed: whole percentages repeat when a chunk is under one percent of
  // the package.
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  // With the last chunk the received bytes equal the announced size, which gives exactly 100.
  EXPECT_EQ(progress.back(), 100);

  progress.clear();
  write_program(kOldProgram);
  // The same package without a length: the install still succeeds but has no total to take a
  // percentage of.
  serve_package(package, false);
  ASSERT_TRUE(install(key.public_key_file_base64()));
  EXPECT_TRUE(progress.empty());
}

TEST_F(UpdateInstallTest, AStalledDownloadIsAbandoned) {
  const std::string package = package_bytes(100);
  offer("99.0.0", key.sign(package, release_comment("99.0.0")));
  // Held for two minutes: abandoned after one second below the slow rate, not waited for.
  server.answer("/package", FakeHttpServer::Reply{200, package, true, std::chrono::minutes(2)});
  auto installed = install(key.public_key_file_base64(), ::geteuid(),
                           PackageLimits{.slow_bytes = 1024, .slow_for = std::chrono::seconds(1)});
  ASSERT_FALSE(installed);
  EXPECT_EQ(installed.error().message, "Timeout was reached");
  // The temporary file already existed when the download stalled, so this shows that it was
  // removed.
  EXPECT_EQ(folder_names(), std::set<std::string>{"quorvel"});
  EXPECT_EQ(restarts, 0);
}

}  // namespace
}  // namespace quorvel
