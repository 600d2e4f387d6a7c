// CommandInvoker: what the bridge hands each POST /invoke/<command> to. The application's
// dispatcher implements it; the bridge only carries calls and answers.
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace quorvel {

// One answer to one call: on success `text` is the result as JSON text, on failure a plain
// sentence for the user; `bad_arguments` marks a failure of the call's arguments, not of the work.
struct InvokeAnswer {
  bool ok = false;
  std::string text;
  bool bad_arguments = false;
};

using InvokeAnswerFn = std::function<void(InvokeAnswer)>;

class CommandInvoker {
 public:
  virtual ~CommandInvoker() = default;
  // Takes the call over and answers it exactly once through `answer`, from any thread; or
  // answers false at once, without calling `answer`, when no command has this name.
  virtual bool invoke(std::string name, nlohmann::ordered_json args, InvokeAnswerFn answer) = 0;
};

}  // namespace quorvel
