#include "understand/extract/pdf_child.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <exception>
#include <system_error>
#include <thread>

#include "app/log/crash_record.h"
#include "platform/bounded_child.h"
#include "platform/unique_fd.h"

namespace quorvel {
namespace {

// The child's whole life: read, write the answer, leave without running anything of the parent's
// (no exit handlers, no flushing of inherited buffers). A crash ends just this process.
[[noreturn]] void run_reader(pid_t parent, const PdfSource& source, PdfReader reader, std::size_t cap, int out) {
  die_with_parent(parent);
  for (int signal_number : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) signal(signal_number, SIG_DFL);
  std::set_terminate([] { _exit(1); });
  // Other descriptors of the parent (pipes of other children among them) are no business of this one.
  close_range(3, out - 1, 0);
  close_range(out + 1, ~0U, 0);
  int status = 1;
  try {
    if (const auto text = reader(source, cap)) status = write_all(out, *text) ? 0 : 1;
  } catch (...) {
  }
  _exit(status);
}

std::optional<std::string> fork_reader(const PdfSource& source, PdfReader reader, std::chrono::milliseconds wait,
                                       std::size_t cap) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
  UniqueFd read_end(fds[0]);
  UniqueFd write_end(fds[1]);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) return std::nullopt;
  if (pid == 0) run_reader(parent, source, reader, cap, write_end.get());
  write_end.reset();
  ChildResult answer = watch_child(pid, read_end.release(), wait, cap);
  if (!answer.exited_with(0)) return std::nullopt;
  return std::move(answer.output);
}

}  // namespace

std::optional<std::string> read_pdf_in_child(const PdfSource& source, PdfReader reader, std::chrono::milliseconds wait,
                                             std::size_t cap) {
  std::optional<std::string> answer;
  try {
    // The child inherits the thread's name.
    std::thread waiter([&] { run_guarded("quorvel-pdf", [&] { answer = fork_reader(source, reader, wait, cap); }); });
    waiter.join();
  } catch (const std::system_error&) {
    return std::nullopt;
  }
  return answer;
}

}  // namespace quorvel
