// CommandBody: one command's work as the dispatcher runs it. Feature modules build one with
// command_body(keys, function): the function's parameters are read from the arguments object
// under the keys, in order (std::optional parameters are optional arguments), and the function
// returns a CommandResult. Example:
//
//   dispatcher.set_body("correct", command_body({"id", "destDir", "newName"},
//       [](std::string id, std::string dest_dir, std::optional<std::string> new_name) -> CommandResult {
//         …
//       }).emitting_updated());
//
// emitting_updated(): after the body returns successfully (so after it released its locks) the
// frame sends "quorvel://updated"; a failed body sends nothing.
// with_fallback(value): answered instead of the failed-task text when the body faults.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/dispatcher/command_args.h"
#include "app/dispatcher/command_result.h"

namespace quorvel {

struct CommandBody {
  std::vector<std::string_view> keys;
  // Reads the arguments and does the work; `command` is the command's name for argument errors.
  std::function<CommandResult(std::string_view command, nlohmann::ordered_json& args)> run;
  bool emits_updated = false;
  std::optional<nlohmann::ordered_json> fallback;

  CommandBody emitting_updated() && {
    emits_updated = true;
    return std::move(*this);
  }
  CommandBody with_fallback(nlohmann::ordered_json value) && {
    fallback = std::move(value);
    return std::move(*this);
  }
};

namespace detail {

template <typename F>
struct body_params : body_params<decltype(&F::operator())> {};
template <typename C, typename R, typename... A>
struct body_params<R (C::*)(A...) const> {
  using type = std::tuple<std::decay_t<A>...>;
};
template <typename C, typename R, typename... A>
struct body_params<R (C::*)(A...)> {
  using type = std::tuple<std::decay_t<A>...>;
};
template <typename R, typename... A>
struct body_params<R (*)(A...)> {
  using type = std::tuple<std::decay_t<A>...>;
};

}  // namespace detail

template <typename Function, size_t N>
CommandBody command_body(const char* const (&keys)[N], Function function) {
  using Params = typename detail::body_params<Function>::type;
  static_assert(std::tuple_size_v<Params> == N, "one argument key for each parameter of the body");
  std::array<std::string_view, N> names;
  for (size_t i = 0; i < N; ++i) names[i] = keys[i];
  CommandBody body;
  body.keys.assign(names.begin(), names.end());
  body.run = [names, function = std::move(function)](std::string_view command,
                                                     nlohmann::ordered_json& args) -> CommandResult {
    Params values;
    std::optional<std::string> failure;
    [&]<size_t... I>(std::index_sequence<I...>) {
      ((failure = read_command_arg(command, names[I], args, std::get<I>(values)), !failure) && ...);
    }(std::make_index_sequence<N>{});
    if (failure) return argument_error(std::move(*failure));
    return std::apply(function, std::move(values));
  };
  return body;
}

// A command without arguments.
template <typename Function>
CommandBody command_body(Function function) {
  CommandBody body;
  body.run = [function = std::move(function)](std::string_view, nlohmann::ordered_json&) -> CommandResult {
    return function();
  };
  return body;
}

}  // namespace quorvel
