// Sanitizer reports of the programs a test starts. A test program's own report ends it with a
// failure at once; a child's would print where nobody reads it (or be dropped with its standard
// error) and its test would pass. So every child is told to write its reports into a folder of the
// test program instead (sanitizer settings are inherited through the environment), and the test
// during which one appears fails with its text (see tests/test_main.cpp). Without sanitizers
// nothing is ever written there.
#pragma once

#include <string>
#include <vector>

namespace quorvel::testing {

// The variables a child reads its sanitizer settings from.
inline constexpr const char* kSanitizerSettings[] = {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"};

// Makes a private folder and adds a log_path into it to each of kSanitizerSettings in this
// process's environment, keeping the settings already there; a child forked from this process
// without running another program reports there too. This process read its own settings when it
// started, so only its children are affected. Call once, before any child starts.
void send_child_sanitizer_reports_here();

// The reports children wrote since the last call, each as its file's name, a line break and its
// text; each is removed once read.
std::vector<std::string> take_child_sanitizer_reports();

// Removes the folder and what is left in it.
void remove_child_sanitizer_reports();

}  // namespace quorvel::testing
