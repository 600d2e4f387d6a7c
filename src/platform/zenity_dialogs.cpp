/*
 * Shows dialogs by running the zenity program. Each public call turns its request into an argument
 * list, run() finds the program and starts it with a time limit and an output cap, and
 * zenity_answer() turns the way it ended into an answer, a cancel or a failure. The argument
 * builders and zenity_answer() depend on their parameters alone, so they can be checked without
 * starting a process.
 */
#include <unistd.h>

#include <cstdlib>

#include "platform/bounded_child.h"
#include "platform/dialogs.h"

namespace quorvel {
namespace {

constexpr size_t kMaxAnswerBytes = 64 * 1024;

// "Calendar export | *.ics *.ical", zenity's form of one filter.
std::string filter_text(const FileFilter& filter) {
  std::string text = filter.name + " |";
  for (const std::string& extension : filter.extensions) text += " *." + extension;
  return text;
}

// Option and value form one argument, "--title=" and "Trash" giving "--title=Trash", so a value
// that starts with a dash is not read as an option.
void add_if_given(std::vector<std::string>& args, std::string_view option, const std::string& value) {
  if (!value.empty()) args.push_back(std::string(option) + value);
}

}  // namespace

std::vector<std::string> zenity_open_args(const OpenDialogRequest& request) {
  std::vector<std::string> args{"--file-selection", "--no-markup"};
  if (request.directory) args.emplace_back("--directory");
  add_if_given(args, "--title=", request.title);
  if (!request.default_path.empty()) {
    // A trailing "/" makes zenity open the folder rather than preselect it.
    const bool ends_with_slash = request.default_path.back() == '/';
    args.push_back("--filename=" + request.default_path + (ends_with_slash ? "" : "/"));
  }
  for (const FileFilter& filter : request.filters) args.push_back("--file-filter=" + filter_text(filter));
  return args;
}

std::vector<std::string> zenity_confirm_args(const ConfirmRequest& request) {
  std::vector<std::string> args{"--question", "--no-markup", "--text=" + request.message};
  add_if_given(args, "--title=", request.title);
  add_if_given(args, "--ok-label=", request.ok_label);
  add_if_given(args, "--cancel-label=", request.cancel_label);
  if (request.warning) args.emplace_back("--icon-name=dialog-warning");
  return args;
}

std::vector<std::string> zenity_error_args(const ErrorMessageRequest& request) {
  std::vector<std::string> args{"--error", "--no-markup", "--text=" + request.message};
  add_if_given(args, "--title=", request.title);
  return args;
}

// Exit 0 is an answer even when the output is empty, which confirm() relies on; exit 1 is a
// cancel, held as an empty optional. Any other ending is an error.
Result<std::optional<std::string>> zenity_answer(bool exited, int code, const std::string& output) {
  if (exited && code == 0) {
    std::string answer = output;
    // Only one newline is dropped, because a file name may itself end in one.
    if (!answer.empty() && answer.back() == '\n') answer.pop_back();
    return std::optional<std::string>(std::move(answer));
  }
  if (exited && code == 1) return std::optional<std::string>();
  return fail(std::string(kDialogFailed));
}

std::optional<std::filesystem::path> find_on_path(std::string_view name, std::string_view path_variable) {
  while (!path_variable.empty()) {
    const size_t colon = path_variable.find(':');
    const std::string_view folder = path_variable.substr(0, colon);
    // "/a:/b" gives "/a" and then "/b"; with no colon left the rest becomes empty, which ends the
    // loop after this entry.
    path_variable = colon == std::string_view::npos ? std::string_view{} : path_variable.substr(colon + 1);
    if (folder.empty() || folder.front() != '/') continue;  // relative entries would depend on the working folder
    const std::filesystem::path candidate = std::filesystem::path(folder) / name;
    std::error_code error;
    // The error_code form makes an unreadable or missing folder count as no match instead of
    // throwing.
    if (std::filesystem::is_regular_file(candidate, error) && ::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

ZenityDialogs::ZenityDialogs(std::optional<std::string> path_variable, std::chrono::milliseconds limit)
    : path_variable_(std::move(path_variable)), limit_(limit) {}

Result<std::optional<std::string>> ZenityDialogs::run(const std::vector<std::string>& args) const {
  const char* env_path = std::getenv("PATH");
  // A path given to the constructor wins even when it is empty. An unset PATH counts as empty, and
  // then nothing is found.
  const std::string path_variable = path_variable_.value_or(env_path ? env_path : "");
  const auto zenity = find_on_path("zenity", path_variable);
  if (!zenity) return fail(std::string(kDialogFailed));
  const ChildResult result = run_program(*zenity, args, limit_, kMaxAnswerBytes);
  // Truncated output is treated like a program that did not exit, so a cut-off path is never
  // returned as the choice.
  return zenity_answer(result.end == ChildResult::End::Exited && !result.truncated, result.code, result.output);
}

Result<std::optional<std::string>> ZenityDialogs::open(const OpenDialogRequest& request) {
  return run(zenity_open_args(request));
}

Result<bool> ZenityDialogs::confirm(const ConfirmRequest& request) {
  auto answer = run(zenity_confirm_args(request));
  if (!answer) return answer.error();
  // Tests for an answer, not for its text: a "yes" with no output is still true.
  return answer->has_value();
}

Status ZenityDialogs::show_error(const ErrorMessageRequest& request) {
  if (auto shown = run(zenity_error_args(request)); !shown) return shown.error();
  return {};
}

}  // namespace quorvel
