// How long the program waits on its readers of outside files (the PDF text server and the
// recognition tool): each reader's own limit times a patience factor. The factor is 1 unless the
// environment variable QUORVEL_READING_PATIENCE holds a whole number from 2 to 100. The test suite
// sets it, so that a reading meant to succeed still does on a machine many times slower than a
// user's; a test of what happens at a limit puts the factor back to 1 while it runs
// (ScopedReadingPatience). Any thread may ask; change the factor only while no reading runs.
#pragma once

#include <chrono>

namespace quorvel {

// The limit to wait for, patience included.
std::chrono::milliseconds reading_limit(std::chrono::milliseconds limit);

// Sets the factor for as long as it lives, then puts the previous one back.
class ScopedReadingPatience {
 public:
  explicit ScopedReadingPatience(int factor);
  ~ScopedReadingPatience();
  ScopedReadingPatience(const ScopedReadingPatience&) = delete;
  ScopedReadingPatience& operator=(const ScopedReadingPatience&) = delete;

 private:
  int previous_;
};

}  // namespace quorvel
