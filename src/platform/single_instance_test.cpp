#include "platform/single_instance.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <atomic>
#include <fstream>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "support/patience.h"
#include "support/temp_home.h"

namespace quorvel {
namespace {

using namespace std::chrono_literals;
using Args = std::vector<std::string>;

// Folders of their own for the lock (the data folder) and for each launch's socket.
struct Folders {
  Folders() {
    for (const auto& folder : {data, run_a, run_b}) std::filesystem::create_directories(folder);
  }
  testing::TempHome home;
  std::filesystem::path data = home.path("data");
  std::filesystem::path run_a = home.path("run-a");
  std::filesystem::path run_b = home.path("run-b");
};

TEST(SingleInstance, ALaterLaunchHandsItsArgumentsToTheRunningOne) {
  Folders folders;
  std::promise<Args> received;
  UnixSocketInstance running(folders.run_a, folders.data);
  ASSERT_EQ(running.claim({"quorvel"}, [&](Args args) { received.set_value(std::move(args)); }).value(),
            InstanceRole::Running);

  // Another login session, a cron job: another runtime folder, the same home.
  UnixSocketInstance later(folders.run_b, folders.data);
  const Args args{"quorvel", "--organize", "a", "b \"c\""};
  ASSERT_EQ(later.claim(args, [](Args) { FAIL() << "a later launch hears nothing"; }).value(), InstanceRole::HandedOver);
  auto got = received.get_future();
  ASSERT_EQ(got.wait_for(testing::kPatience), std::future_status::ready);
  EXPECT_EQ(got.get(), args);
}

// Homes that share a runtime folder run an instance each.
TEST(SingleInstance, AnotherDataFolderIsAnotherInstance) {
  Folders folders;
  UnixSocketInstance first(folders.run_a, folders.data);
  ASSERT_EQ(first.claim({"quorvel"}, [](Args) {}).value(), InstanceRole::Running);
  const auto other_data = folders.home.path("other-data");
  std::filesystem::create_directories(other_data);
  UnixSocketInstance second(folders.run_a, other_data);
  EXPECT_EQ(second.claim({"quorvel"}, [](Args) {}).value(), InstanceRole::Running);
}

// A running instance that never listens (killed between its lock and its socket, in effect): the
// later launch says why it could not hand over instead of ending as if it had.
TEST(SingleInstance, ALaunchThatCannotHandOverSaysWhy) {
  Folders folders;
  const int held = ::open(instance_lock_path(folders.data).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  UnixSocketInstance later(folders.run_b, folders.data);
  auto role = later.claim({"quorvel"}, [](Args) {});
  ::close(held);
  ASSERT_FALSE(role.ok());
  EXPECT_NE(role.error().message.find("couldn't reach the running Quorvel"), std::string::npos) << role.error().message;
}

TEST(SingleInstance, ConnectionsFromAnotherUserOrWithGarbageAreIgnored) {
  Folders folders;
  std::mutex heard_lock;
  std::vector<Args> heard;
  std::atomic<int> connections{0};
  // The first connection comes from another user.
  UnixSocketInstance running(folders.run_a, folders.data, [&](int socket) -> std::optional<uid_t> {
    const auto uid = peer_uid_of(socket);
    return ++connections == 1 ? std::optional<uid_t>(*uid + 1) : uid;
  });
  ASSERT_TRUE(running.claim({"quorvel"}, [&](Args args) {
    std::lock_guard<std::mutex> lock(heard_lock);
    heard.push_back(std::move(args));
  }).ok());

  // The stranger's send may fail once the instance has refused it: only what the instance did counts.
  UnixSocketInstance from_stranger(folders.run_b, folders.data);
  (void)from_stranger.claim({"quorvel", "--organize", "x"}, [](Args) {});

  // Not a list of texts: dropped.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::string announced;
  std::getline(std::ifstream(instance_lock_path(folders.data)), announced);
  std::strcpy(address.sun_path, announced.c_str());
  ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::write(fd, "[1,2]", 5), 5);
  ::close(fd);

  UnixSocketInstance own(folders.run_b, folders.data);
  ASSERT_EQ(own.claim({"quorvel", "--own"}, [](Args) {}).value(), InstanceRole::HandedOver);
  auto heard_count = [&] {
    std::lock_guard<std::mutex> lock(heard_lock);
    return heard.size();
  };
  // Connections are served one by one as they came, so when the last is heard the others were
  // handled: a wrongly accepted one would be heard first.
  ASSERT_TRUE(testing::wait_until([&] { return heard_count() > 0; })) << "nothing was heard within a minute";
  std::lock_guard<std::mutex> lock(heard_lock);
  EXPECT_EQ(heard, (std::vector<Args>{{"quorvel", "--own"}}));  // only the last one, from this user, with texts
}

TEST(SingleInstance, TheFolderIsPrivate) {
  testing::TempHome home;
  const auto runtime = home.path("run");
  std::filesystem::create_directories(runtime);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  auto folder = instance_folder(home.path("data"));
  unsetenv("XDG_RUNTIME_DIR");
  ASSERT_TRUE(folder.ok());
  EXPECT_EQ(*folder, runtime / "quorvel");
  struct stat info {};
  ASSERT_EQ(::stat(folder->c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(instance_folder(home.path("data")).value(), home.path("data"));
  EXPECT_TRUE(std::filesystem::is_directory(home.path("data")));
}

}  // namespace
}  // namespace quorvel
