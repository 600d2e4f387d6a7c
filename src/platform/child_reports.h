// The end of a sanitizer build waits for the reports of its long-lived children: each one's leak
// check runs as it exits, after its owner has closed its input, and a child killed before it has
// finished reports nothing. An owner counts its child from its start until it has reaped it, and
// the program's end waits until none is counted. Thread-safe.
#pragma once

#include <chrono>

namespace quorvel {

// A child was started whose report the program's end waits for.
void await_child_report();
// That child has ended and been reaped.
void child_reported();
// Waits until no counted child is left, or `longest` has passed.
void wait_for_child_reports(std::chrono::milliseconds longest);

}  // namespace quorvel
