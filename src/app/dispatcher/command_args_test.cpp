/*
 * Checks argument reading end to end: each test builds a CommandBody, runs it on parsed JSON and
 * compares the whole answer, either the dumped result or the error text. The later tests leave the
 * bodies out and check how lower-layer errors become command errors, and how an error joins its
 * causes. The error texts are compared word for word, so a change of wording in the readers or in
 * the JSON library's type handling shows up here.
 */
#include "app/dispatcher/command_body.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

using nlohmann::ordered_json;

// Runs a body of every argument kind over `args` and answers its text: the failure, or the
// values it read.
std::string read_all_kinds(const char* args_text) {
  // The keys pair with the lambda's parameters by position, not by name, so both lists must change
  // together and keep the same order.
  CommandBody body = command_body(
      {"text", "maybeText", "paths", "count", "maybeCount", "flag", "ratio"},
      [](std::string text, std::optional<std::string> maybe_text, std::vector<std::string> paths, int64_t count,
         std::optional<int64_t> maybe_count, bool flag, double ratio) -> CommandResult {
        // Optional values that weren't given are replaced by a text, which keeps the array at
        // seven places. The braces make a JSON array because the elements aren't all key and value
        // pairs.
        return ordered_json{text,  maybe_text ? ordered_json(*maybe_text) : ordered_json("not given"),
                            paths, count,
                            maybe_count ? ordered_json(*maybe_count) : ordered_json("not given"),
                            flag,  ratio};
      });
  ordered_json args = ordered_json::parse(args_text);
  CommandResult result = body.run("save_settings", args);
  return result.ok() ? result.value().dump() : result.error().text();
}

TEST(CommandArgs, ReadsEachKindOrAnswersTheArgumentError) {
  struct Case {
    const char* args;
    const char* answer;
  };
  // The first three rows succeed: an undeclared key is ignored, null counts as not given for an
  // optional, and a whole-number ratio comes back as a double, 1 as 1.0. The others each fail on
  // one argument. Among them, null for a required text is a type error rather than a missing key,
  // a list fails on its first bad element, and 9223372036854775808 is one more than int64_t can
  // hold.
  const Case cases[] = {
      {R"({"text":"a","paths":["x"],"count":3,"flag":true,"ratio":1,"extra":{}})",
       R"(["a","not given",["x"],3,"not given",true,1.0])"},
      {R"({"text":"a","maybeText":null,"paths":[],"count":-3,"maybeCount":null,"flag":false,"ratio":0.5})",
       R"(["a","not given",[],-3,"not given",false,0.5])"},
      {R"({"text":"a","maybeText":"b","paths":[],"count":0,"maybeCount":7,"flag":false,"ratio":2})",
       R"(["a","b",[],0,7,false,2.0])"},
      {R"({"paths":[],"count":1,"flag":true,"ratio":1})",
       "invalid args `text` for command `save_settings`: command save_settings missing required key text"},
      {R"({"text":null,"paths":[],"count":1,"flag":true,"ratio":1})",
       "invalid args `text` for command `save_settings`: invalid type: null, expected a string"},
      {R"({"text":"a","maybeText":5,"paths":[],"count":1,"flag":true,"ratio":1})",
       "invalid args `maybeText` for command `save_settings`: invalid type: integer `5`, expected a string"},
      {R"({"text":"a","paths":["x",3],"count":1,"flag":true,"ratio":1})",
       "invalid args `paths` for command `save_settings`: invalid type: integer `3`, expected a string"},
      {R"({"text":"a","paths":"x","count":1,"flag":true,"ratio":1})",
       "invalid args `paths` for command `save_settings`: invalid type: string \"x\", expected a sequence"},
      {R"({"text":"a","paths":[],"count":1.5,"flag":true,"ratio":1})",
       "invalid args `count` for command `save_settings`: invalid type: floating point `1.5`, expected i64"},
      {R"({"text":"a","paths":[],"count":9223372036854775808,"flag":true,"ratio":1})",
       "invalid args `count` for command `save_settings`: invalid value: integer `9223372036854775808`, expected i64"},
      {R"({"text":"a","paths":[],"count":1,"flag":"yes","ratio":1})",
       "invalid args `flag` for command `save_settings`: invalid type: string \"yes\", expected a boolean"},
      {R"({"text":"a","paths":[],"count":1,"flag":true,"ratio":{}})",
       "invalid args `ratio` for command `save_settings`: invalid type: map, expected f64"},
      // The first unreadable argument, in declared order, is the one reported.
      {R"({"count":"x"})",
       "invalid args `text` for command `save_settings`: command save_settings missing required key text"},
  };
  for (const Case& c : cases) EXPECT_EQ(read_all_kinds(c.args), c.answer) << c.args;
}

// Paths on disk are taken as sent, and only when absolute and free of NUL.
TEST(CommandArgs, PathsMustBeAbsolute) {
  CommandBody body = command_body({"path", "paths", "maybePath"},
                                  [](AbsolutePath path, std::vector<AbsolutePath> paths,
                                     std::optional<AbsolutePath> maybe_path) -> CommandResult {
                                    // Made an array explicitly, since a default-constructed value
                                    // would dump as null when no paths are given, where the cases
                                    // expect [].
                                    ordered_json list = ordered_json::array();
                                    for (const auto& p : paths) list.push_back(p.text);
                                    return ordered_json{path.text, list, maybe_path ? maybe_path->text : "not given"};
                                  });
  const struct {
    std::string args;
    std::string answer;
  } cases[] = {
      {R"({"path":"/a b/../c","paths":["/x","/"]})", R"(["/a b/../c",["/x","/"],"not given"])"},
      {R"({"path":"/a","paths":[],"maybePath":"/m"})", R"(["/a",[],"/m"])"},
      {R"({"path":"Downloads","paths":[]})", "invalid args `path` for command `reveal`: paths must be absolute"},
      {R"({"path":"~/Downloads","paths":[]})", "invalid args `path` for command `reveal`: paths must be absolute"},
      {R"({"path":"","paths":[]})", "invalid args `path` for command `reveal`: paths must be absolute"},
      {R"({"path":"/a\u0000/../etc","paths":[]})",
       "invalid args `path` for command `reveal`: paths can't contain a NUL character"},
      {R"({"path":"/a","paths":["/x","./y"]})", "invalid args `paths` for command `reveal`: paths must be absolute"},
      {R"({"path":"/a","paths":[],"maybePath":"m"})",
       "invalid args `maybePath` for command `reveal`: paths must be absolute"},
      {R"({"path":3,"paths":[]})", "invalid args `path` for command `reveal`: invalid type: integer `3`, expected a string"},
  };
  for (const auto& c : cases) {
    ordered_json args = ordered_json::parse(c.args);
    CommandResult result = body.run("reveal", args);
    EXPECT_EQ(result.ok() ? result.value().dump() : result.error().text(), c.answer) << c.args;
    // The text alone wouldn't show this: the flag is what separates a wrong call from work that
    // failed.
    if (!result.ok()) EXPECT_TRUE(result.error().bad_arguments) << c.args;
  }
}

// A lower layer's refusal of the caller's input reaches the page as an argument error, wrapped
// or not; its failures stay failures of the work.
TEST(CommandArgs, RefusalsOfLowerLayersAreArgumentErrors) {
  // Pairs a refusal with a failure, each bare and wrapped. Wrapping must keep the inner error's
  // kind, because CommandResult sets bad_arguments from the outer error it is given.
  const struct {
    Error error;
    bool bad_arguments;
  } cases[] = {
      {refusal("Query returned no rows"), true},
      {wrap("Couldn't add the rule", refusal("Choose a folder inside your home folder")), true},
      {fail("database is locked"), false},
      {wrap("Couldn't add the rule", fail("disk I/O error")), false},
  };
  for (const auto& c : cases) {
    const CommandResult result(c.error);
    // The whole message travels as one sentence with no separate causes, so text() must add
    // nothing to it.
    EXPECT_EQ(result.error().text(), c.error.message);
    EXPECT_EQ(result.error().bad_arguments, c.bad_arguments) << c.error.message;
  }
}

TEST(CommandArgs, ErrorsJoinTheirCausesInOrder) {
  // The extra parentheses keep the commas inside the braces from being taken as separators of the
  // macro's arguments. The next check has no such comma and needs none.
  EXPECT_EQ((CommandError{"Couldn't move the file", {"Permission denied", "os error 13"}}.text()),
            "Couldn't move the file: Permission denied: os error 13");
  EXPECT_EQ(CommandError{"Proposal not found"}.text(), "Proposal not found");
}

}  // namespace
}  // namespace quorvel
