// ShellOperations: what the page asks of the shell beside the commands, at POST /shell/<name>:
// "home_dir" (the home folder), "set_theme" {theme} (the windows' appearance), "open_dialog"
// {directory, defaultPath, title, filters: [{name, extensions}]} (a path or null) and
// "confirm_dialog" {message, title, okLabel, cancelLabel, kind} (true or false). Dialogs block
// until the user answers, so they run on the blocking pool; the rest answers at once.
#pragma once

#include <filesystem>

#include "platform/bridge/command_invoker.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "platform/threads/blocking_pool.h"

namespace quorvel {

class ShellOperations final : public CommandInvoker {
 public:
  ShellOperations(Shell& shell, Dialogs& dialogs, BlockingPool& pool, std::filesystem::path home);
  bool invoke(std::string name, nlohmann::ordered_json args, InvokeAnswerFn answer) override;

 private:
  Shell& shell_;
  Dialogs& dialogs_;
  BlockingPool& pool_;
  std::filesystem::path home_;
};

// The requests as the page sends them; an error for arguments of the wrong kind.
Result<OpenDialogRequest> open_request_of(const nlohmann::ordered_json& args);
Result<ConfirmRequest> confirm_request_of(const nlohmann::ordered_json& args);

}  // namespace quorvel
