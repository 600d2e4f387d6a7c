/*
 * Runs the argument readers over a table of command lines, and checks two helpers from other
 * headers: the quoted form of a list and the splitting of the usage ping's endpoints.
 */
#include "app/startup/launch_args.h"

#include <gtest/gtest.h>

#include "app/build_info.h"
#include "util/debug_text.h"

namespace quorvel {
namespace {

using Args = std::vector<std::string>;

TEST(LaunchArgs, OrganizePathsAndHiddenFlag) {
  struct Case {
    Args args;
    std::optional<Args> paths;
    bool hidden;
  };
  // A lone "-" counts as a path because it doesn't begin with "--", while a second "--organize" is
  // skipped like other options, so the sixth row gives "-" and "d".
  const Case cases[] = {
      {{"quorvel"}, std::nullopt, false},
      {{"quorvel", "--organize"}, std::nullopt, false},
      {{"quorvel", "--organize", "--hidden"}, std::nullopt, true},
      {{"quorvel", "--organize", "--x", "p"}, Args{"p"}, false},
      {{"quorvel", "a", "--organize", "b", "--hidden", "c"}, Args{"b", "c"}, true},
      {{"quorvel", "--organize", "-", "--organize", "d"}, Args{"-", "d"}, false},
      {{"quorvel", "--Organize", "x", "--hidden=1"}, std::nullopt, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(organize_paths_from_args(c.args), c.paths) << quoted_list(c.args);
    EXPECT_EQ(has_hidden_flag(c.args), c.hidden) << quoted_list(c.args);
  }
}

TEST(LaunchArgs, ListsAreLoggedQuotedAndEscaped) {
  // The expected text is a raw string, so its backslashes are really in the output.
  EXPECT_EQ(quoted_list({"/usr/bin/quorvel", "--organize", "a \"b\"\\", "tab\there\n", std::string("\x01", 1)}),
            R"(["/usr/bin/quorvel", "--organize", "a \"b\"\\", "tab\there\n", "\u{1}"])");
  EXPECT_EQ(quoted_list({}), "[]");
}

TEST(LaunchArgs, UsagePingEndpointsAreTrimmedPieces) {
  EXPECT_TRUE(usage_ping_endpoints("").empty());
  // Pieces left empty by trimming are dropped.
  EXPECT_TRUE(usage_ping_endpoints(" , ,").empty());
  EXPECT_EQ(usage_ping_endpoints(" https://a.example/api/v1/ping ,,https://b.example "),
            (std::vector<std::string>{"https://a.example/api/v1/ping", "https://b.example"}));
}

}  // namespace
}  // namespace quorvel
