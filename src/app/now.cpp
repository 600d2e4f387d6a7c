#include "app/now.h"

#include "platform/clock.h"

namespace quorvel {

int64_t now_unix_seconds() { return Clock::system().now_unix(); }

}  // namespace quorvel
