// CommandTask: one accepted call on its way through the frame. Run on the thread its command
// belongs to (main thread or blocking pool), it reads the arguments, runs the body and answers
// once. A body that throws is recorded like any thread failure (log, crash record, issue event)
// and answered with the failed-task text; a task destroyed before it ran answers that it was
// cancelled. Either way the application goes on. Locks the body takes are its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/dispatcher/command_body.h"
#include "app/dispatcher/responder.h"

namespace quorvel {

class CommandTask {
 public:
  CommandTask(std::string name, nlohmann::ordered_json args, std::shared_ptr<const CommandBody> body,
              Responder responder);
  ~CommandTask();
  CommandTask(const CommandTask&) = delete;
  CommandTask& operator=(const CommandTask&) = delete;

  uint64_t id() const { return id_; }
  void run();

 private:
  CommandResult run_body();

  uint64_t id_;
  std::string name_;
  nlohmann::ordered_json args_;
  std::shared_ptr<const CommandBody> body_;
  Responder responder_;
};

// "task {id} panicked with message {quoted}", "task {id} panicked", "task {id} was cancelled".
std::string task_panicked_text(uint64_t id, const std::optional<std::string>& message);
std::string task_cancelled_text(uint64_t id);

}  // namespace quorvel
