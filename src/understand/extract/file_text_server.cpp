#include "understand/extract/file_text_server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <string_view>

#include "file_text_framing.h"
#include "platform/bounded_child.h"
#include "platform/child_reports.h"
#include "platform/sanitizer_build.h"
#include "understand/extract/file_text_answer.h"
#include "platform/quitting.h"
#include "understand/ocr/ocr_helper.h"

namespace quorvel {

// A request in the three pieces it is sent in: kind and length, path or PDF bytes, cap.
struct FileTextServer::Request {
  std::string head;
  std::string path;
  std::string_view payload;
  std::string tail;
};

namespace {

using Request = FileTextServer::Request;

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The longest sleep between two looks at whether the program is quitting.
constexpr milliseconds kPollInterval{40};
// How long an idle server is given to exit once its input is closed. A sanitizer build waits for
// its leak check, which takes the better part of a second, also while the program quits.
constexpr milliseconds kExitWait = kSanitizerBuild ? milliseconds(10'000) : milliseconds(250);
constexpr OnQuitting kOnQuitting = kSanitizerBuild ? OnQuitting::wait : OnQuitting::kill;

using namespace quorvel_ocr;  // the server's framing

// A request of `kind` about the file at `path`.
Request request_for_file(char kind, const std::filesystem::path& path, std::size_t cap) {
  Request request;
  request.path = path.string();
  request.payload = request.path;
  request.head.push_back(kind);
  append_number(request.head, request.payload.size());
  append_number(request.tail, cap);
  return request;
}

Request request_for(const PdfSource& source, std::size_t cap) {
  if (const auto* path = source.path()) return request_for_file(kFileRequest, *path, cap);
  Request request;
  request.payload = *source.memory();
  request.head.push_back(kBytesRequest);
  append_number(request.head, request.payload.size());
  append_number(request.tail, cap);
  return request;
}

// Sends what `pending` still holds without blocking; false when the server is gone.
bool send_some(int fd, std::array<std::string_view, 3>& pending) {
  for (auto& piece : pending) {
    while (!piece.empty()) {
      const ssize_t n = send(fd, piece.data(), piece.size(), MSG_NOSIGNAL);
      if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
      piece.remove_prefix(static_cast<std::size_t>(n));
    }
  }
  return true;
}

// Receives what has arrived, one buffer at most; false when the server closed its side or the
// socket broke.
bool receive_some(int fd, std::string& answer) {
  char buffer[65536];
  ssize_t n;
  do {
    n = recv(fd, buffer, sizeof buffer, 0);
  } while (n < 0 && errno == EINTR);
  if (n > 0) answer.append(buffer, static_cast<std::size_t>(n));
  return n > 0 || (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
}

// The server's whole answer to `request`, or none when it broke off, broke the framing or did not
// answer in full by `deadline`, or the program is quitting.
std::optional<std::string> converse(int fd, const Request& request, Clock::time_point deadline, std::size_t cap) {
  std::array<std::string_view, 3> pending{request.head, request.payload, request.tail};
  std::string answer;
  for (;;) {
    if (!send_some(fd, pending)) return std::nullopt;
    const bool open = receive_some(fd, answer);
    switch (answer_progress(answer, cap)) {
      case AnswerProgress::Whole: return answer;
      case AnswerProgress::Broken: return std::nullopt;
      case AnswerProgress::Partial: break;
    }
    const auto now = Clock::now();
    if (!open || now >= deadline || quitting()) return std::nullopt;
    const bool sending = !pending.back().empty();
    pollfd poll_fd{fd, static_cast<short>(POLLIN | (sending ? POLLOUT : 0)), 0};
    const auto wait = std::min<milliseconds>(kPollInterval, std::chrono::ceil<milliseconds>(deadline - now));
    poll(&poll_fd, 1, static_cast<int>(wait.count()));
  }
}

}  // namespace

FileTextServer::FileTextServer(Program program) : program_(std::move(program)) {}

FileTextServer::~FileTextServer() {
  if (pid_ < 0) return;
  shutdown(socket_.get(), SHUT_WR);
  watch_child(pid_, socket_.release(), kExitWait, 0, kOnQuitting);
  child_reported();
}

std::optional<std::string> FileTextServer::read(const PdfSource& source, milliseconds wait, std::size_t cap) {
  return ask(request_for(source, cap), wait, cap);
}

std::optional<std::string> FileTextServer::recognise_image(const std::filesystem::path& image, milliseconds wait,
                                                          std::size_t cap) {
  return ask(request_for_file(kImageRequest, image, cap), wait, cap);
}

std::optional<std::filesystem::path> FileTextServer::program() const { return program_(); }

std::optional<std::string> FileTextServer::ask(const Request& request, milliseconds wait, std::size_t cap) {
  if (pid_ < 0 && !start()) return std::nullopt;
  auto answer = converse(socket_.get(), request, Clock::now() + wait, cap);
  if (!answer) {
    kill_server();
    return std::nullopt;
  }
  return answer_text(std::move(*answer));
}

bool FileTextServer::start() {
  const auto program = program_();
  if (!program) return false;
  ConversingChild child = start_conversing_program(*program, {"--pdf-text-server"}, kOcrToolEnvironment, kOcrToolMemory);
  if (child.pid < 0) return false;
  fcntl(child.fd.get(), F_SETFL, fcntl(child.fd.get(), F_GETFL) | O_NONBLOCK);
  pid_ = child.pid;
  socket_ = std::move(child.fd);
  await_child_report();
  ++starts_;
  return true;
}

void FileTextServer::kill_server() {
  kill_and_reap(pid_);
  child_reported();
  pid_ = -1;
  socket_.reset();
}

}  // namespace quorvel
