// One fault of each kind the sanitizer builds catch, for the test that every sanitizer's report of
// every program a test starts reaches that test: committed by a program it runs
// (sanitizer_fault.cpp) and by a forked copy of the test itself. Header-only.
#pragma once

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace quorvel::testing {

// What each fault's report says, by the fault's name.
struct SanitizerFault {
  const char* name;
  const char* reported;
};
inline constexpr SanitizerFault kSanitizerFaults[] = {
    {"signed-overflow", "signed integer overflow"},          // UndefinedBehaviorSanitizer
    {"object-size", "insufficient space for an object"},     // its object-size check, ahead of ASan
    {"heap-overflow", "heap-buffer-overflow"},                // AddressSanitizer
};

// Commits the fault named `name` (in a sanitizer build the report ends the program); 2 for a name
// it does not know. `one` is 1, passed at run time so that no compiler sees the fault ahead.
[[gnu::noinline]] inline int commit_sanitizer_fault(std::string_view name, int one) {
  if (name == "signed-overflow") {
    volatile int most = INT_MAX;
    return most + one;
  }
  if (name == "object-size") {
    auto* two = static_cast<int*>(std::calloc(2, sizeof(int)));
    const int read = two[one + 1];
    std::free(two);
    return read;
  }
  if (name == "heap-overflow") {
    auto* eight = static_cast<char*>(std::malloc(8));
    std::memset(eight, 0, size_t(8 + one));
    const int read = eight[0];
    std::free(eight);
    return read;
  }
  return 2;
}

}  // namespace quorvel::testing
