// A program the test starts that opens a file and keeps it open, as an editor or a recorder would,
// until the test lets it go: then it writes its last words (when it opened the file for writing)
// and ends, closing the file. Or, as a viewer or a database might, it maps the file into memory and
// closes its descriptor, keeping only the mapping. Or, as a shell left in a folder, it only works
// in the folder it is given (its working folder), opening nothing. Or, as an interpreter that read
// its script and closed it, it runs with the file's path among its arguments, holding nothing open.
#pragma once

#include <sys/types.h>

#include <filesystem>

namespace quorvel::testing {

class OpenFileHolder {
 public:
  enum class Keep { descriptor, mapping, working_folder, argument };

  // Starts the program with open(2) flags; waits (a minute at most) until it has the file open
  // (or mapped, with the descriptor closed).
  OpenFileHolder(const std::filesystem::path& file, int flags, Keep keep = Keep::descriptor);
  ~OpenFileHolder();
  OpenFileHolder(const OpenFileHolder&) = delete;
  OpenFileHolder& operator=(const OpenFileHolder&) = delete;

  bool opened() const { return opened_; }
  // Lets the program write and close, and waits for it to end.
  void finish();

 private:
  int ready_[2] = {-1, -1};
  int go_[2] = {-1, -1};
  pid_t pid_ = -1;
  bool opened_ = false;
};

}  // namespace quorvel::testing
