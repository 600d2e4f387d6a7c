// The leak check a sanitizer build runs at a normal end, for a process that ends otherwise (_exit,
// _Exit). Header-only.
#pragma once

// The sanitizers' own call, present only in a sanitizer build.
extern "C" [[gnu::weak]] void __lsan_do_leak_check();

namespace quorvel {

// Checks for leaks now: a leak is reported and ends the process with a failure. Once a process;
// nothing outside a sanitizer build.
inline void check_for_leaks() {
  if (__lsan_do_leak_check) __lsan_do_leak_check();
}

}  // namespace quorvel
