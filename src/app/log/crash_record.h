// The crash record, last-crash.txt beside the log: the latest unexpected failure of any thread,
// with its thread, message, location and stack. A failure also goes to the log and, once the
// interface is up, to it as "quorvel://issue". Threads the application starts run their body
// through run_guarded so that an escaping exception is recorded and ends only that thread.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace quorvel {

// Where in the source something happened. Filled by the compiler builtins (both GCC and clang
// have them), so the fuzz build with clang 14 needs no <source_location>.
struct SourcePlace {
  const char* file = "";
  unsigned line = 0;
};

// A programming fault that carries where it was raised; the crash record shows the place.
class Fault : public std::runtime_error {
 public:
  explicit Fault(const std::string& message, const char* file = __builtin_FILE(), unsigned line = __builtin_LINE())
      : std::runtime_error(message), where_{file, line} {}
  const SourcePlace& where() const { return where_; }

 private:
  SourcePlace where_;
};

using IssueEventSink = std::function<void(const std::string& event, const nlohmann::ordered_json& payload)>;

// Each is set once during start-up; later calls are ignored.
void set_app_version(std::string version);
void set_crash_path(const std::filesystem::path& path);
void set_issue_event_sink(IssueEventSink sink);

// Where the crash record is written; none until start-up has set it.
std::optional<std::filesystem::path> crash_record_path();

// The version text the crash record names.
const std::string& app_version();

// Records a failure of the calling thread: the log line, last-crash.txt and the issue event.
void record_thread_failure(const std::optional<std::string>& message, const std::string& location);

// Names the thread, runs `body`, and records an exception that escapes it instead of ending the process.
// Returns false when the body failed.
bool run_guarded(std::string_view thread_name, const std::function<void()>& body);

// Records the currently handled exception (call inside a catch block) on the calling thread.
void record_current_exception();

// Writes a crash record for fatal signals (as far as is safe inside a signal handler) and then
// lets the signal end the process as it would have.
void install_fatal_signal_handlers();

}  // namespace quorvel
