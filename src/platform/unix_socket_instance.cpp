/*
 * Makes one process the running instance for a data folder and passes the arguments of later
 * launches to it. An exclusive lock on the lock file decides the roles: the holder listens on a
 * Unix socket, writes the socket's path into the lock file and serves connections on a thread of
 * its own, while a later launch reads that path, connects and sends its arguments as a JSON array.
 * The order matters: lock, remove the old socket, listen, announce. Both ends compare the peer's
 * user id with their own before any argument is passed on.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/single_instance.h"

namespace quorvel {
namespace {

constexpr size_t kMaxMessageBytes = 1 << 20;
// With pauses of 50 ms this allows about 100 attempts when each fails at once.
constexpr auto kConnectPatience = std::chrono::seconds(5);

// Reads errno as it stands, so take the text before another call, such as close, can change it.
std::string errno_text() { return std::strerror(errno); }

Result<sockaddr_un> socket_address(const std::filesystem::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // A path as long as the array is refused too, since the terminating zero needs the last byte.
  if (path.string().size() >= sizeof address.sun_path) return fail("the path " + path.string() + " is too long for a socket");
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  return address;
}

bool write_all(int fd, const std::string& text) {
  size_t sent = 0;
  while (sent < text.size()) {
    // MSG_NOSIGNAL turns a peer that has gone into an EPIPE error instead of a SIGPIPE that would
    // end the process. A send may take only part of the text, so the next one starts at the count
    // sent so far.
    const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

// Reads until the peer closes, within the size limit and the socket's receive timeout.
std::optional<std::string> read_all(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR) continue;
    // A receive timeout ends here as well, so a message that stops halfway is dropped whole.
    if (n < 0) return std::nullopt;
    // The peer's close is the only mark of the message's end; there is no length or terminator.
    if (n == 0) return text;
    text.append(buffer, static_cast<size_t>(n));
    if (text.size() > kMaxMessageBytes) return std::nullopt;
  }
}

// The socket's name tells data folders apart, so homes that share a runtime folder do not meet.
std::string socket_name(const std::filesystem::path& data_dir) {
  // Each byte is XORed in before the multiplication, which wraps modulo 2^64. The path's text is
  // hashed, so two spellings of one folder give two names; a later launch therefore reads the path
  // from the lock file instead of computing it.
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const unsigned char c : data_dir.string()) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  // The name takes 9 + 16 + 5 = 30 characters and a terminating zero.
  char name[40];
  std::snprintf(name, sizeof name, "instance-%016llx.sock", static_cast<unsigned long long>(hash));
  return name;
}

// The socket path the running instance wrote into the lock file; empty until it has.
std::string announced_socket(const std::filesystem::path& lock_path) {
  std::ifstream file(lock_path);
  std::string path;
  std::getline(file, path);
  return path;
}

// Sends the argument list to the running instance, retrying while it is still starting to listen.
Status hand_over(const std::filesystem::path& lock_path, const std::vector<std::string>& args,
                 const PeerUidReader& peer_uid) {
  // Arguments are arbitrary bytes, but JSON text must be UTF-8: invalid sequences are replaced,
  // where the default handler would throw.
  const std::string message =
      nlohmann::json(args).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  const auto give_up = std::chrono::steady_clock::now() + kConnectPatience;
  for (;;) {
    std::string reason = "it has not said where it listens";
    // Read afresh on each turn, because the running instance may not have written its path yet, or
    // the file may still hold the path of an earlier one.
    const std::string socket_path = announced_socket(lock_path);
    if (!socket_path.empty()) {
      auto address = socket_address(socket_path);
      if (!address) return address.error();
      const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      if (fd < 0) return fail("couldn't open a socket: " + errno_text());
      if (::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0) {
        // The owner is checked before a byte is sent, so the arguments do not reach another user's
        // process.
        const bool own = peer_uid(fd) == ::getuid();
        const bool sent = own && write_all(fd, message);
        ::close(fd);
        if (!own) return fail("the socket " + socket_path + " belongs to another user");
        // A complete send counts as handed over; no reply is awaited.
        if (sent) return {};
        return fail("the running Quorvel did not take the launch over");
      }
      // Kept before close can change errno.
      reason = errno_text();
      ::close(fd);
    }
    // Checked after the attempt, so at least one is made.
    if (std::chrono::steady_clock::now() >= give_up) return fail("couldn't reach the running Quorvel: " + reason);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

// The lock file names the socket from now on.
Status announce_socket(int lock_fd, const std::filesystem::path& socket_path) {
  const std::string text = socket_path.string() + "\n";
  // Truncating first keeps the tail of a longer old path from surviving. A reader that comes
  // between the two steps finds an empty file and tries again.
  if (::ftruncate(lock_fd, 0) != 0 || ::pwrite(lock_fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) {
    return fail("couldn't write the instance's lock file: " + errno_text());
  }
  return {};
}

}  // namespace

std::optional<std::vector<std::string>> launch_args_from_message(const std::string& text) {
  // With exceptions off, malformed text gives a discarded value, which is not an array and so is
  // refused below.
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_array()) return std::nullopt;
  std::vector<std::string> args;
  for (const auto& item : json) {
    // One element that is not a string rejects the whole message.
    if (!item.is_string()) return std::nullopt;
    args.push_back(item.get<std::string>());
  }
  return args;
}

std::optional<uid_t> peer_uid_of(int socket) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  // An empty optional compares unequal to every user id, so a failed lookup cannot pass for a
  // match.
  if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return std::nullopt;
  return credentials.uid;
}

UnixSocketInstance::UnixSocketInstance(std::filesystem::path socket_folder, std::filesystem::path data_dir,
                                       PeerUidReader peer_uid)
    : socket_folder_(std::move(socket_folder)), data_dir_(std::move(data_dir)), peer_uid_(std::move(peer_uid)) {}

UnixSocketInstance::~UnixSocketInstance() {
  if (listen_fd_ >= 0) ::shutdown(listen_fd_, SHUT_RDWR);  // ends the accept loop
  // The descriptor stays open until the thread has ended, so its number cannot be reused while
  // accept4 still works with it. The join also waits for a handler call in progress.
  if (listener_.joinable()) listener_.join();
  if (listen_fd_ >= 0) ::close(listen_fd_);
  // Closing gives up the lock, and comes last so that no other launch becomes the running instance
  // while this one still listens.
  if (lock_fd_ >= 0) ::close(lock_fd_);
}

Result<InstanceRole> UnixSocketInstance::claim(const std::vector<std::string>& args,
                                               SecondLaunchHandler on_second_launch) {
  const auto lock_path = instance_lock_path(data_dir_);
  const auto socket_path = socket_folder_ / socket_name(data_dir_);
  // Opened without truncating, because the file may hold the running instance's socket path. The
  // lock belongs to the open file, so O_CLOEXEC keeps a program started from here from holding it
  // on.
  lock_fd_ = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock_fd_ < 0) return fail("couldn't open " + lock_path.string() + ": " + errno_text());
  // Whoever holds the lock is the running instance, for as long as its process lives.
  if (::flock(lock_fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK) return fail("couldn't lock " + lock_path.string() + ": " + errno_text());
    ::close(std::exchange(lock_fd_, -1));
    if (auto handed = hand_over(lock_path, args, peer_uid_); !handed) return handed.error();
    return InstanceRole::HandedOver;
  }
  // Only the lock's holder gets this far, so the socket file removed next is not in use by another
  // holder; if it stayed, bind would fail with EADDRINUSE.
  auto address = socket_address(socket_path);
  if (!address) return address.error();
  ::unlink(socket_path.c_str());  // left by an instance that ended without tidying up
  listen_fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_fd_ < 0) return fail("couldn't open a socket: " + errno_text());
  if (::bind(listen_fd_, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
      ::listen(listen_fd_, 16) != 0) {
    return fail("couldn't listen on " + socket_path.string() + ": " + errno_text());
  }
  // Announced only once the socket listens: a launch that reads the path can connect at once and
  // waits in the backlog until the thread accepts it.
  if (auto announced = announce_socket(lock_fd_, socket_path); !announced) return announced.error();
  listener_ = std::thread([this, handler = std::move(on_second_launch)] { serve(handler); });
  return InstanceRole::Running;
}

// Runs on the listener thread, and so does the handler; peers are served one after another.
void UnixSocketInstance::serve(SecondLaunchHandler on_second_launch) {
  const uid_t own_uid = ::getuid();
  for (;;) {
    const int peer = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (peer < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;  // shut down
    }
    // A silent peer would hold up those behind it, so each receive gives up after two seconds.
    const timeval patience{2, 0};
    ::setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    std::optional<std::vector<std::string>> args;
    if (peer_uid_(peer) == own_uid) {
      if (auto text = read_all(peer)) args = launch_args_from_message(*text);
    }
    ::close(peer);
    if (args) on_second_launch(std::move(*args));
  }
}

std::filesystem::path instance_lock_path(const std::filesystem::path& data_dir) { return data_dir / "quorvel.lock"; }

Result<std::filesystem::path> instance_folder(const std::filesystem::path& data_dir) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // An unset, empty or relative value falls back to the data folder; "/run/user/1000" gives
  // "/run/user/1000/quorvel".
  const bool has_runtime = runtime && *runtime == '/';
  const std::filesystem::path folder = has_runtime ? std::filesystem::path(runtime) / "quorvel" : data_dir;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return fail("couldn't create " + folder.string() + ": " + error.message());
  struct stat info {};
  // The folder may have existed before, so its owner is checked, and lstat makes a symbolic link
  // fail the directory test.
  if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) {
    return fail(folder.string() + " is not a folder of this user");
  }
  // Any permission for group or others counts: 0755 & 0077 is 0055, so the mode becomes 0700.
  if ((info.st_mode & 0077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
    return fail("couldn't make " + folder.string() + " private: " + errno_text());
  }
  return folder;
}

}  // namespace quorvel
