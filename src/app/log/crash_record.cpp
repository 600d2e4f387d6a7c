/*
 * Turns a failure into a text record by one of two paths. For an exception, run_guarded catches
 * it, record_current_exception rethrows it to learn its type, and record_thread_failure formats
 * one text for the log, the file, the sink and stderr. For a fatal signal, on_fatal_signal writes
 * the same layout piece by piece to the file and then raises the signal again. Both paths read one
 * shared CrashConfig, and a failure that comes before the crash path or the sink is set skips that
 * output.
 */
#include "app/log/crash_record.h"

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/build_info.h"
#include "app/log/app_log.h"
#include "app/log/thread_name.h"

namespace quorvel {
namespace {

constexpr const char* kOsName = "linux";
constexpr const char* kIssueTitle = "Part of Quorvel stopped unexpectedly";

// Process-wide values, each set once in start-up and read-only afterwards.
struct CrashConfig {
  std::once_flag version_once, path_once, sink_once;
  std::string version = "0.0.0";
  std::string crash_path;
  IssueEventSink sink;
  // Each flag is stored after the value it guards, so a reader that sees true also sees the
  // finished path or sink. Check the flag before reading the value.
  std::atomic<bool> path_set{false};
  std::atomic<bool> sink_set{false};
};

CrashConfig& config() {
  static CrashConfig c;
  return c;
}

// Keeps at most 64 frames, so a deeper stack loses its outermost callers. When the symbols cannot
// be had, each frame is still listed, with "?" as its text.
std::string stack_trace() {
  void* frames[64];
  const int count = ::backtrace(frames, 64);
  char** symbols = ::backtrace_symbols(frames, count);
  std::string out;
  for (int i = 0; i < count; ++i) {
    out += fmt::format("{:>4}: {}\n", i, symbols ? symbols[i] : "?");
  }
  // backtrace_symbols returns a single malloc'd block that holds the strings too, so only the
  // array is freed; freeing null does nothing.
  std::free(symbols);
  return out;
}

// "src/engine/plan.cpp:12" from a compiler's full path.
std::string location_text(const SourcePlace& where) {
  std::string_view file = where.file;
  // The last "/src/" counts: "/home/src/app/src/engine/plan.cpp" gives "src/engine/plan.cpp",
  // since at + 1 drops the slash as well. A path without it stays whole.
  if (const auto at = file.rfind("/src/"); at != std::string_view::npos) file.remove_prefix(at + 1);
  return fmt::format("{}:{}", file, where.line);
}

// Truncates first, so the file holds one record, the latest. If it cannot be opened, the write
// does nothing and no exception leaves here.
void write_whole_file(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

// Fatal signals: only async-signal-safe calls from here on.
void write_all(int fd, const char* text) { (void)!::write(fd, text, std::strlen(text)); }

void on_fatal_signal(int signo) {
  // SA_RESETHAND restores only the signal being handled, so a different fatal signal raised while
  // the record is written enters here again on the same thread. The flag sends it straight to the
  // default action.
  static thread_local bool entered = false;
  if (!entered) {
    entered = true;
    CrashConfig& c = config();
    const std::string name = current_thread_name();  // reads a fixed buffer
    if (c.path_set.load()) {
      const int fd = ::open(c.crash_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
      if (fd >= 0) {
        write_all(fd, "Quorvel ");
        write_all(fd, c.version.c_str());
        write_all(fd, " stopped unexpectedly (linux ");
        write_all(fd, build_arch());
        write_all(fd, ")\nThread: ");
        write_all(fd, name.c_str());
        write_all(fd, "\nError: ");
        write_all(fd, strsignal(signo));
        write_all(fd, "\nAt: \n\n");
        void* frames[64];
        ::backtrace_symbols_fd(frames, ::backtrace(frames, 64), fd);
        ::close(fd);
      }
    }
  }
  // With the default action back, the raised signal ends the process with its own status.
  // SA_NODEFER leaves the signal unblocked, so it acts at once and not after the handler returns.
  std::signal(signo, SIG_DFL);
  ::raise(signo);
}

}  // namespace

void set_app_version(std::string version) {
  std::call_once(config().version_once, [&] { config().version = std::move(version); });
}

void set_crash_path(const std::filesystem::path& path) {
  std::call_once(config().path_once, [&] {
    config().crash_path = path.string();
    config().path_set.store(true);
  });
}

void set_issue_event_sink(IssueEventSink sink) {
  std::call_once(config().sink_once, [&] {
    config().sink = std::move(sink);
    config().sink_set.store(true);
  });
}

std::optional<std::filesystem::path> crash_record_path() {
  if (!config().path_set.load()) return std::nullopt;
  return std::filesystem::path(config().crash_path);
}

// Reads "0.0.0" until set_app_version has run.
const std::string& app_version() { return config().version; }

// Called from a catch block, the stack is the one after unwinding, so it shows the catching side;
// `location` is what points to the throw.
void record_thread_failure(const std::optional<std::string>& message, const std::string& location) {
  const std::string thread = current_thread_name();
  const std::string error = message ? *message : "unknown error";
  const std::string record =
      fmt::format("Quorvel {} stopped unexpectedly ({} {})\nThread: {}\nError: {}\nAt: {}\n\n{}", app_version(),
                  kOsName, build_arch(), thread, error, location, stack_trace());
  write_app_log(fmt::format("\tcrash on {}: {} at {}", thread, error, location));
  CrashConfig& c = config();
  if (c.path_set.load()) write_whole_file(c.crash_path, record);
  if (c.sink_set.load()) {
    try {
      c.sink("quorvel://issue", {{"title", kIssueTitle}, {"detail", record}});
    } catch (...) {
      // The interface being unreachable must not turn one failure into two.
    }
  }
  std::fprintf(stderr, "quorvel: thread '%s' failed: %s\n", thread.c_str(), message ? message->c_str() : "unknown error");
}

void record_current_exception() {
  try {
    // Rethrowing lets the handlers below sort the exception by type. With no exception being
    // handled, this line would call std::terminate. Fault must stay ahead of std::exception, its
    // base, or its location would be lost.
    throw;
  } catch (const Fault& fault) {
    record_thread_failure(std::string(fault.what()), location_text(fault.where()));
  } catch (const std::exception& e) {
    const std::string what = e.what();
    // An empty text counts as no message, so the record says "unknown error" and not a blank.
    record_thread_failure(what.empty() ? std::nullopt : std::optional<std::string>(what), "");
  } catch (...) {
    record_thread_failure(std::nullopt, "");
  }
}

bool run_guarded(std::string_view thread_name, const std::function<void()>& body) {
  set_thread_name(thread_name);
  try {
    // An empty `body` throws std::bad_function_call here, inside the try, and is recorded like
    // other failures.
    body();
    return true;
  } catch (...) {
    record_current_exception();
    return false;
  }
}

void install_fatal_signal_handlers() {
  for (int signo : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    struct sigaction action {};
    action.sa_handler = on_fatal_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigaction(signo, &action, nullptr);
  }
}

}  // namespace quorvel
