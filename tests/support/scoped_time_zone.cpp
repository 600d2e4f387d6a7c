/*
 * Changes TZ for the whole process, so nested scopes must end in reverse order.
 */
#include "support/scoped_time_zone.h"

#include <cstdlib>
#include <ctime>

namespace quorvel::testing {

ScopedTimeZone::ScopedTimeZone(const char* zone) {
  // Copied because setenv may invalidate getenv's pointer; nullopt means TZ was unset.
  if (const char* old = std::getenv("TZ")) saved_ = old;
  setenv("TZ", zone, 1);
  tzset();
}

ScopedTimeZone::~ScopedTimeZone() {
  if (saved_) {
    setenv("TZ", saved_->c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

}  // namespace quorvel::testing
