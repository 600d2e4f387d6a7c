/*
 * Stores the mark in one atomic flag; setting it wakes nobody, so readers must poll.
 */
#include "platform/quitting.h"

#include <atomic>

namespace quorvel {
namespace {

std::atomic<bool> quitting_now{false};

}  // namespace

void begin_quitting() { quitting_now = true; }

bool quitting() { return quitting_now.load(); }

void reset_quitting() { quitting_now = false; }

}  // namespace quorvel
