/*
 * Checks that awkward executable paths come through both generated forms unchanged. The script is
 * run by a real /bin/sh with its last command turned into a printer, and the service menu's Exec
 * line is taken apart by read_exec, a small parser written here.
 */
#include "platform/file_manager_actions.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>

#include "platform/bounded_child.h"
#include "support/patience.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// A reader of a Desktop Entry Exec line as file managers read it: the string value's escapes,
// then the arguments (quoted ones with their own escapes), with %F expanded to `files`.
std::vector<std::string> read_exec(std::string value, const std::vector<std::string>& files) {
  // The two layers of escapes are undone in order: four backslashes in the file become two here,
  // and one in the quoted argument below.
  std::string unescaped;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) {
      const char next = value[++i];
      unescaped += next == 's' ? ' ' : next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next;
    } else {
      unescaped += value[i];
    }
  }
  std::vector<std::string> args;
  std::string current;
  // in_arg is separate from current being empty, so that a quoted empty argument still counts as
  // one.
  bool in_arg = false, quoted = false;
  for (size_t i = 0; i < unescaped.size(); ++i) {
    const char c = unescaped[i];
    if (quoted) {
      if (c == '"') quoted = false;
      else if (c == '\\' && i + 1 < unescaped.size()) current += unescaped[++i];
      else current += c;
    } else if (c == '"') {
      quoted = in_arg = true;
    } else if (c == ' ') {
      if (in_arg) args.push_back(current);
      current.clear();
      in_arg = false;
    } else if (c == '%' && i + 1 < unescaped.size()) {
      const char code = unescaped[++i];
      if (code == '%') {
        current += '%';
        in_arg = true;
      } else if (code == 'F') {
        // Each file becomes an argument of its own, whatever spaces it holds. in_arg stays false,
        // so a %F standing alone adds no further argument.
        args.insert(args.end(), files.begin(), files.end());
      }
    } else {
      current += c;
      in_arg = true;
    }
  }
  if (in_arg) args.push_back(current);
  return args;
}

std::string exec_line(const std::string& menu) {
  const size_t at = menu.find("\nExec=");
  // 6 is the length of "\nExec=". With the match at 10 and the next newline at 18, the value
  // starts at 16 and is 18 - 10 - 6 = 2 characters long.
  return menu.substr(at + 6, menu.find('\n', at + 1) - at - 6);
}

TEST(FileManagerActions, ExecutablePathsSurviveTheScriptAndTheServiceMenu) {
  // Each path after the first holds a character that is special to the shell, to the Exec line or
  // to both.
  const char* const executables[] = {"/opt/Quorvel/quorvel", "/opt/my apps/quorvel", "/opt/it's/quorvel",
                                     "/opt/say \"hi\"/quorvel", "/opt/$HOME/quorvel", "/opt/100%/quorvel",
                                     "/opt/back\\slash/quorvel", "/opt/`tick`/quorvel"};
  const std::vector<std::string> picked = {"/home/u/a b.pdf", "/home/u/it's.txt", "/home/u/-x.txt"};
  for (const std::string executable : executables) {
    // The script, with the executable replaced by a printer of its arguments.
    std::string script = organize_script(executable);
    const std::string quoted_exec = script.substr(script.find("exec ") + 5);
    // printf repeats its format for each argument, so every argument lands on a line of its own
    // and a wrongly split path would show.
    script.replace(script.find("exec "), 5, "printf '%s\\n' ");
    // The "sh" after the script becomes $0, so the file names start at $1.
    auto run = run_program("/bin/sh", std::vector<std::string>{"-c", script, "sh", "a b.pdf", "/abs/it's.txt", "-x.txt"},
                           testing::kPatience, 1 << 16);
    ASSERT_TRUE(run.exited_with(0)) << executable;
    const std::string cwd = fs::current_path().string();
    // The relative names come back under the working folder. "-x.txt" then starts with a slash and
    // can't be read as an option.
    EXPECT_EQ(run.output, executable + "\n--organize\n" + cwd + "/a b.pdf\n/abs/it's.txt\n" + cwd + "/-x.txt\n")
        << executable << " via " << quoted_exec;

    const std::string menu = organize_service_menu(executable, "Organize with Quorvel");
    std::vector<std::string> expected = {executable, "--organize"};
    expected.insert(expected.end(), picked.begin(), picked.end());
    EXPECT_EQ(read_exec(exec_line(menu), picked), expected) << exec_line(menu);
  }
}

}  // namespace
}  // namespace quorvel
