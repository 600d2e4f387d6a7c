// SingleInstance: one running Quorvel per data folder. The first launch claims the instance and
// hears of every later launch; a later launch hands its argument list to the running one and exits.
// UnixSocketInstance holds a lock on a file in the data folder itself, so one home has one
// instance whatever runtime folder each launch was given; the lock file names the running one's
// Unix socket, in a folder only the user can enter. Both ends talk only to peers of their own
// user (SO_PEERCRED). Tests use FakeSingleInstance.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/result.h"

namespace quorvel {

enum class InstanceRole { Running, HandedOver };

// Called on the instance's own thread with a later launch's argument list.
using SecondLaunchHandler = std::function<void(std::vector<std::string> args)>;

class SingleInstance {
 public:
  virtual ~SingleInstance() = default;
  // Running: this process is the instance and `on_second_launch` hears of later launches.
  // HandedOver: another instance runs on this data folder and has been given `args`. An error
  // says why neither could be done (the running one could not be reached, among others).
  virtual Result<InstanceRole> claim(const std::vector<std::string>& args, SecondLaunchHandler on_second_launch) = 0;
};

// A later launch's message: a JSON array of texts; none for anything else.
std::optional<std::vector<std::string>> launch_args_from_message(const std::string& text);

// The user id of the process at the other end of a connected Unix socket.
using PeerUidReader = std::function<std::optional<uid_t>(int socket)>;
std::optional<uid_t> peer_uid_of(int socket);

class UnixSocketInstance final : public SingleInstance {
 public:
  // `socket_folder` must be private to the user (see instance_folder); `data_dir` is the data
  // folder, which holds the lock.
  UnixSocketInstance(std::filesystem::path socket_folder, std::filesystem::path data_dir,
                     PeerUidReader peer_uid = peer_uid_of);
  ~UnixSocketInstance() override;

  Result<InstanceRole> claim(const std::vector<std::string>& args, SecondLaunchHandler on_second_launch) override;

 private:
  void serve(SecondLaunchHandler on_second_launch);

  std::filesystem::path socket_folder_;
  std::filesystem::path data_dir_;
  PeerUidReader peer_uid_;
  int lock_fd_ = -1;
  int listen_fd_ = -1;
  std::thread listener_;
};

// $XDG_RUNTIME_DIR/quorvel (the data folder when the variable is unset, empty or relative),
// created when missing and made private (mode 0700); fails when it belongs to someone else.
Result<std::filesystem::path> instance_folder(const std::filesystem::path& data_dir);

// The lock file in the data folder: held by the running instance, holding its socket's path.
std::filesystem::path instance_lock_path(const std::filesystem::path& data_dir);

}  // namespace quorvel
