// The current time for code that only needs a time stamp (the log's lines, stored times); rules
// that compare with "now" take a Clock (platform/clock.h) instead so that tests can move it.
// The time comes from the process clock: the one the application was started with, the system
// clock before start-up sets it. use_process_clock runs once, on the main thread, before the
// other threads start; now_unix_seconds is safe from any thread.
#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace quorvel {

// Makes `clock` the process clock; it must live until the process ends. Later calls keep the first.
void use_process_clock(const Clock& clock);

// Current UTC time as whole seconds since 1970-01-01 00:00:00 UTC, by the process clock.
int64_t now_unix_seconds();

}  // namespace quorvel
