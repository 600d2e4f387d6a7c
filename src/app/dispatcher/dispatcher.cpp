/*
 * Checks each body against the command table when it is set, then turns every call for a known
 * command with a body into a task and queues it where the table says. Bodies sit behind shared
 * pointers, so handing one to a task copies no body. The map has no lock, so every set_body must
 * be finished before calls are dispatched.
 */
#include "app/dispatcher/dispatcher.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/dispatcher/command_table.h"
#include "app/dispatcher/command_task.h"
#include "app/log/crash_record.h"

namespace quorvel {

std::string not_available_text(std::string_view name) {
  return fmt::format("The command {} is not available yet.", name);
}

Dispatcher::Dispatcher(SerialExecutor& main_thread, BlockingPool& blocking_pool)
    : main_thread_(main_thread), blocking_pool_(blocking_pool) {}

void Dispatcher::set_body(std::string_view name, CommandBody body) {
  const CommandSpec* spec = find_command(name);
  if (!spec) throw Fault(fmt::format("no command named {} in the command table", name));
  const auto table_keys = spec->arg_keys();
  // Sorting copies makes the order of the keys irrelevant: {"newName", "id"} matches {"id",
  // "newName"}. Repeated keys stay in the vectors, so a key listed twice does not match one listed
  // once.
  auto sorted_keys = [](auto keys) {
    std::vector<std::string_view> sorted(keys.begin(), keys.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
  };
  if (sorted_keys(table_keys) != sorted_keys(body.keys)) {
    throw Fault(fmt::format("the body of {} reads other argument keys than the command table lists", name));
  }
  // The map's key is the table's own name, not the argument, because it is only a view and the
  // caller's text may be gone after this call.
  if (!bodies_.emplace(spec->name, std::make_shared<const CommandBody>(std::move(body))).second) {
    throw Fault(fmt::format("the command {} was given a second body", name));
  }
}

bool Dispatcher::has_body(std::string_view name) const { return bodies_.contains(name); }

bool Dispatcher::dispatch_command(CommandCall call) {
  const CommandSpec* spec = find_command(call.name);
  if (!spec) return false;
  const auto body = bodies_.find(spec->name);
  if (body == bodies_.end()) {
    call.responder.fail(not_available_text(spec->name));
    return true;
  }
  auto task = std::make_shared<CommandTask>(std::move(call.name), std::move(call.args), body->second,
                                            std::move(call.responder));
  // A job that is dropped instead of run takes the task with it, which answers "cancelled".
  auto job = [task = std::move(task)] { task->run(); };
  if (spec->run == CommandRun::MainThread) {
    main_thread_.post(std::move(job));
  } else {
    blocking_pool_.submit(std::move(job));
  }
  return true;
}

bool Dispatcher::invoke(std::string name, nlohmann::ordered_json args, InvokeAnswerFn answer) {
  return dispatch_command(CommandCall{std::move(name), std::move(args), Responder(std::move(answer))});
}

}  // namespace quorvel
