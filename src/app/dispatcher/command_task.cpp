/*
 * Runs one accepted command and answers its caller. run() gets a result from run_body(), which
 * turns a thrown exception into one, then sends the updated event where asked and answers. The
 * destructor covers a task that ends unanswered. A body's fallback, when set, takes the place of
 * the error text in both cases.
 */
#include "app/dispatcher/command_task.h"

#include <atomic>
#include <exception>

#include <fmt/format.h>

#include "app/events/events.h"
#include "app/log/crash_record.h"
#include "util/debug_text.h"

namespace quorvel {
namespace {

// Shared by all tasks; the atomic increment gives tasks made on different threads different ids.
std::atomic<uint64_t> next_task_id{1};

// The message of the exception being handled, when it carries one.
std::optional<std::string> current_exception_message() {
  try {
    // Rethrows the exception being handled to learn its type. Called outside a catch block, this
    // would end the process.
    throw;
  } catch (const std::exception& e) {
    std::string what = e.what();
    if (!what.empty()) return what;
  } catch (...) {
  }
  return std::nullopt;
}

}  // namespace

std::string task_panicked_text(uint64_t id, const std::optional<std::string>& message) {
  if (!message) return fmt::format("task {} panicked", id);
  return fmt::format("task {} panicked with message {}", id, quoted_text(*message));
}

std::string task_cancelled_text(uint64_t id) { return fmt::format("task {} was cancelled", id); }

CommandTask::CommandTask(std::string name, nlohmann::ordered_json args, std::shared_ptr<const CommandBody> body,
                         Responder responder)
    : id_(next_task_id.fetch_add(1)),
      name_(std::move(name)),
      args_(std::move(args)),
      body_(std::move(body)),
      responder_(std::move(responder)) {}

CommandTask::~CommandTask() {
  if (responder_.answered()) return;
  if (body_->fallback) {
    responder_.answer(*body_->fallback);
  } else {
    responder_.fail(task_cancelled_text(id_));
  }
}

void CommandTask::run() {
  CommandResult result = run_body();
  // The body has returned, so every lock it took is released before the page hears of a change.
  if (result.ok() && body_->emits_updated) emit_updated_event();
  responder_.answer(std::move(result));
}

CommandResult CommandTask::run_body() {
  try {
    return body_->run(name_, args_);
  } catch (...) {
    // Must stay inside the catch block, where the exception is still current.
    const auto message = current_exception_message();
    record_current_exception();
    if (body_->fallback) return *body_->fallback;
    return CommandError{task_panicked_text(id_, message), {}};
  }
}

}  // namespace quorvel
