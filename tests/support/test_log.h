// The application log of a test program: pointed once at a file in a temporary folder of its
// own (removed when the program ends), and read back line by line without the time stamps.
#pragma once

#include <string>
#include <vector>

namespace quorvel::testing {

// Sets the log path on the first call; later calls only return.
void use_test_log();
// The whole log as written, time stamps included.
std::string test_log_text();
// Every line written so far, each without its "YYYY-MM-DD HH:MM:SS " prefix.
std::vector<std::string> test_log_lines();
// The lines that contain the text, in order.
std::vector<std::string> test_log_lines_with(const std::string& text);

}  // namespace quorvel::testing
