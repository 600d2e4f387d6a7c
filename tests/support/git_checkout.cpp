/*
 * Builds shell command lines for the git program and fails the running test when one doesn't exit
 * with 0.
 */
#include "support/git_checkout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace quorvel::testing {

void git(const std::filesystem::path& folder, const std::string& arguments) {
  const std::string command = "git -C " + quoted(folder) +
                              " -c user.name=T -c user.email=t@example.org -c init.defaultBranch=main "
                              "-c protocol.file.allow=always " +
                              arguments + " >/dev/null 2>&1";
  // ASSERT_EQ returns from this function only, so a caller goes on to its next command after a
  // failure.
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

std::filesystem::path committed_repository(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "README.md") << "# notes\n";
  git(folder, "init -q");
  git(folder, "add -A");
  git(folder, "commit -qm first");
  return folder;
}

// The quotes keep spaces and dollar signs literal; the path itself must hold no single quote.
std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

}  // namespace quorvel::testing
