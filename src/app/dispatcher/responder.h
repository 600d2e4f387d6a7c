// Responder: settles one page call exactly once, with a body's result written as JSON or with a
// plain error sentence. Later answers are ignored. Safe to hand between threads; not shared.
#pragma once

#include "app/dispatcher/command_result.h"
#include "platform/bridge/command_invoker.h"

namespace quorvel {

class Responder {
 public:
  explicit Responder(InvokeAnswerFn answer) : answer_(std::move(answer)) {}

  // A value is written as JSON (invalid UTF-8 replaced); if that fails, the writer's error text
  // is answered instead.
  void answer(CommandResult result);
  void fail(std::string sentence);
  bool answered() const { return !answer_; }

 private:
  InvokeAnswerFn answer_;
};

}  // namespace quorvel
