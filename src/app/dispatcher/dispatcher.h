// Dispatcher: routes each page call by its command name through the fixed command table. A
// synchronous command runs on the main thread's executor, one at a time in arrival order; an
// asynchronous one runs on the blocking pool, concurrently with others (they meet only at the
// locks of AppState). Bodies are given to it by the features' modules (set_body) while the
// application is wired, before any call arrives; afterwards it is read-only and safe from any
// thread. A command of the table without a body answers that it is not available yet.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "app/dispatcher/command_body.h"
#include "app/dispatcher/responder.h"
#include "platform/bridge/command_invoker.h"
#include "platform/threads/blocking_pool.h"
#include "platform/threads/serial_executor.h"

namespace quorvel {

struct CommandCall {
  std::string name;
  nlohmann::ordered_json args;  // an object; a command without arguments gets {}
  Responder responder;
};

class Dispatcher final : public CommandInvoker {
 public:
  Dispatcher(SerialExecutor& main_thread, BlockingPool& blocking_pool);

  // Gives a command of the table its body. A name outside the table, argument keys other than
  // the table's, or a second body for one command is a programming fault (throws Fault).
  void set_body(std::string_view name, CommandBody body);
  // Whether the command of this name was given a body.
  bool has_body(std::string_view name) const;

  // False, with the call released unanswered, when the name is not in the table; otherwise the
  // call is answered exactly once, later, from the thread that runs it.
  bool dispatch_command(CommandCall call);

  bool invoke(std::string name, nlohmann::ordered_json args, InvokeAnswerFn answer) override;

 private:
  SerialExecutor& main_thread_;
  BlockingPool& blocking_pool_;
  std::unordered_map<std::string_view, std::shared_ptr<const CommandBody>> bodies_;
};

// "The command {name} is not available yet."
std::string not_available_text(std::string_view name);

}  // namespace quorvel
