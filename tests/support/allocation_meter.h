// The largest single allocation a piece of work asks for, for the tests and replays that hold the
// readers of outside bytes to what a file can make them allocate. Counts the requests of every
// thread while a measurement runs; one measurement at a time.
#pragma once

#include <cstddef>
#include <functional>

namespace quorvel::testing {

// The largest size one malloc, calloc or realloc asked for while `work` ran, on any thread (a
// request the allocator refused counts too, where the allocator lets a request be seen before it
// serves it).
size_t largest_allocation_during(const std::function<void()>& work);

}  // namespace quorvel::testing
