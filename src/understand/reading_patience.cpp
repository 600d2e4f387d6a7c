/*
 * Keeps one process-wide patience factor and multiplies readers' limits by it. The factor comes
 * from the environment at first use and sits in an atomic, which ScopedReadingPatience swaps and
 * later restores. A limit already handed out does not change when the factor does.
 */
#include "understand/reading_patience.h"

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <string_view>

namespace quorvel {
namespace {

constexpr int kMostPatience = 100;

int patience_from_environment() {
  const char* text = std::getenv("QUORVEL_READING_PATIENCE");
  if (!text) return 1;
  const std::string_view digits(text);
  int factor = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), factor);
  // The whole text must be a number: "3x" stops before its end, and an empty or overflowing value
  // sets an error, so each gives 1.
  if (error != std::errc() || end != digits.data() + digits.size()) return 1;
  return factor >= 2 && factor <= kMostPatience ? factor : 1;
}

// A function-local static, so the environment is read once, at the first call, even when several
// threads make it together; later changes to the variable have no effect.
std::atomic<int>& patience() {
  static std::atomic<int> factor{patience_from_environment()};
  return factor;
}

}  // namespace

std::chrono::milliseconds reading_limit(std::chrono::milliseconds limit) { return limit * patience().load(); }

// The exchange stores the new factor and returns the old one in a single step. Nested scopes must
// end in reverse order for the right value to come back. The 2 to 100 range is not applied here.
ScopedReadingPatience::ScopedReadingPatience(int factor) : previous_(patience().exchange(factor)) {}

ScopedReadingPatience::~ScopedReadingPatience() { patience().store(previous_); }

}  // namespace quorvel
