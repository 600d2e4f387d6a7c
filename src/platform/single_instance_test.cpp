#include "platform/single_instance.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <atomic>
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

TEST(SingleInstance, ALaterLaunchHandsItsArgumentsToTheRunningOne) {
  testing::TempHome home;
  std::promise<Args> received;
  UnixSocketInstance running(home.home());
  ASSERT_EQ(running.claim({"quorvel"}, [&](Args args) { received.set_value(std::move(args)); }).value(),
            InstanceRole::Running);

  UnixSocketInstance later(home.home());
  const Args args{"quorvel", "--organize", "a", "b \"c\""};
  ASSERT_EQ(later.claim(args, [](Args) { FAIL() << "a later launch hears nothing"; }).value(), InstanceRole::HandedOver);
  auto got = received.get_future();
  ASSERT_EQ(got.wait_for(testing::kPatience), std::future_status::ready);
  EXPECT_EQ(got.get(), args);
}

TEST(SingleInstance, ConnectionsFromAnotherUserOrWithGarbageAreIgnored) {
  testing::TempHome home;
  std::mutex heard_lock;
  std::vector<Args> heard;
  std::atomic<int> connections{0};
  // The first connection comes from another user.
  UnixSocketInstance running(home.home(), [&](int socket) -> std::optional<uid_t> {
    const auto uid = peer_uid_of(socket);
    return ++connections == 1 ? std::optional<uid_t>(*uid + 1) : uid;
  });
  ASSERT_TRUE(running.claim({"quorvel"}, [&](Args args) {
    std::lock_guard<std::mutex> lock(heard_lock);
    heard.push_back(std::move(args));
  }).ok());

  // The stranger's send may fail once the instance has refused it: only what the instance did counts.
  UnixSocketInstance from_stranger(home.home());
  (void)from_stranger.claim({"quorvel", "--organize", "x"}, [](Args) {});

  // Not a list of texts: dropped.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, (home.home() / "instance.sock").c_str());
  ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::write(fd, "[1,2]", 5), 5);
  ::close(fd);

  UnixSocketInstance own(home.home());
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
