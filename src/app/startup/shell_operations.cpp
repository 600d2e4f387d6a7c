/*
 * Serves the page's shell requests by turning loosely typed JSON into checked request values, then
 * into a single answer. A dialog's options are read in full before the dialog is called, so one
 * bad field means no dialog appears. The home folder and the theme are answered inside invoke; the
 * two dialogs answer later from a pool thread, so the callback must be usable from there.
 */
#include "app/startup/shell_operations.h"

#include <nlohmann/json.hpp>

namespace quorvel {
namespace {

using json = nlohmann::ordered_json;

constexpr std::string_view kBadOptions = "The dialog's options are not valid.";

// The text at `key`: "" when absent or null, an error for any other kind of value.
Result<std::string> text_at(const json& args, const char* key) {
  // On a value that is not an object find gives end(), so the key then reads as absent.
  const auto found = args.find(key);
  if (found == args.end() || found->is_null()) return std::string();
  if (!found->is_string()) return fail(std::string(kBadOptions));
  return found->get<std::string>();
}

Result<std::vector<FileFilter>> filters_of(const json& args) {
  std::vector<FileFilter> filters;
  const auto found = args.find("filters");
  if (found == args.end() || found->is_null()) return filters;
  if (!found->is_array()) return fail(std::string(kBadOptions));
  for (const json& item : *found) {
    // The default iterators are only placeholders: the test below checks is_object() first, so for
    // another kind of item they are neither compared nor read.
    const auto name = item.is_object() ? item.find("name") : json::const_iterator();
    const auto extensions = item.is_object() ? item.find("extensions") : json::const_iterator();
    if (!item.is_object() || name == item.end() || !name->is_string() || extensions == item.end() ||
        !extensions->is_array())
      return fail(std::string(kBadOptions));
    FileFilter filter{name->get<std::string>(), {}};
    for (const json& extension : *extensions) {
      if (!extension.is_string()) return fail(std::string(kBadOptions));
      filter.extensions.push_back(extension.get<std::string>());
    }
    filters.push_back(std::move(filter));
  }
  return filters;
}

InvokeAnswer answer_of(const Result<json>& result) {
  if (!result) return {false, result.error().message};
  // The replace handler turns invalid UTF-8, which a file path can hold, into U+FFFD; the default
  // handler would throw instead.
  return {true, result->dump(-1, ' ', false, json::error_handler_t::replace)};
}

}  // namespace

Result<OpenDialogRequest> open_request_of(const json& args) {
  OpenDialogRequest request;
  const auto directory = args.find("directory");
  if (directory != args.end() && !directory->is_null()) {
    if (!directory->is_boolean()) return fail(std::string(kBadOptions));
    request.directory = directory->get<bool>();
  }
  auto default_path = text_at(args, "defaultPath");
  auto title = text_at(args, "title");
  auto filters = filters_of(args);
  if (!default_path || !title || !filters) return fail(std::string(kBadOptions));
  request.default_path = std::move(*default_path);
  request.title = std::move(*title);
  request.filters = std::move(*filters);
  return request;
}

Result<ConfirmRequest> confirm_request_of(const json& args) {
  auto message = text_at(args, "message");
  auto title = text_at(args, "title");
  auto ok_label = text_at(args, "okLabel");
  auto cancel_label = text_at(args, "cancelLabel");
  auto kind = text_at(args, "kind");
  if (!message || !title || !ok_label || !cancel_label || !kind) return fail(std::string(kBadOptions));
  // A kind that is absent or unknown is not refused; it just leaves the warning flag false.
  return ConfirmRequest{std::move(*message), std::move(*title), std::move(*ok_label), std::move(*cancel_label),
                        *kind == "warning"};
}

ShellOperations::ShellOperations(Shell& shell, Dialogs& dialogs, BlockingPool& pool, std::filesystem::path home)
    : shell_(shell), dialogs_(dialogs), pool_(pool), home_(std::move(home)) {}

// True means the name was recognised, even when the answer is a refusal; false means answer was
// not called and the caller has to deal with the name.
bool ShellOperations::invoke(std::string name, json args, InvokeAnswerFn answer) {
  if (name == "home_dir") {
    answer(answer_of(json(home_.string())));
  } else if (name == "set_theme") {
    auto theme = text_at(args, "theme");
    // An absent theme arrives as "" and so fails the same test as an unknown name.
    if (!theme || (*theme != "light" && *theme != "dark" && *theme != "auto")) {
      answer({false, "The theme must be light, dark or auto."});
      return true;
    }
    const Status set = shell_.set_window_theme(*theme);
    answer(set ? InvokeAnswer{true, "null"} : InvokeAnswer{false, set.error().message});
  } else if (name == "open_dialog") {
    // The task runs after invoke has returned, so args and answer are moved into it, while this
    // object and the dialogs it refers to must outlive the queued work.
    pool_.submit([this, args = std::move(args), answer = std::move(answer)] {
      auto request = open_request_of(args);
      if (!request) return answer({false, request.error().message});
      auto chosen = dialogs_.open(*request);
      if (!chosen) return answer({false, chosen.error().message});
      // chosen holds an optional path inside a result: no path is a successful null, not an error.
      answer(answer_of(*chosen ? json(**chosen) : json(nullptr)));
    });
  } else if (name == "confirm_dialog") {
    pool_.submit([this, args = std::move(args), answer = std::move(answer)] {
      auto request = confirm_request_of(args);
      if (!request) return answer({false, request.error().message});
      auto confirmed = dialogs_.confirm(*request);
      answer(confirmed ? InvokeAnswer{true, *confirmed ? "true" : "false"} : InvokeAnswer{false, confirmed.error().message});
    });
  } else {
    return false;
  }
  return true;
}

}  // namespace quorvel
