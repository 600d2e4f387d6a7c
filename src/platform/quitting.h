// Quitting: the process-wide mark that the program is ending (SIGTERM, SIGINT or Quit). Ending is
// a state of the whole process, so it is one flag: long work looks at it and stops early (an
// organise run between two files, a child process being waited for is killed). Safe from any thread.
#pragma once

namespace quorvel {

void begin_quitting();
bool quitting();
// Tests that quit clear the mark again for the tests after them.
void reset_quitting();

}  // namespace quorvel
