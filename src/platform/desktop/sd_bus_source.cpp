/*
 * Plugs an sd-bus connection into GLib's poll cycle. prepare tells GLib which descriptor events
 * and what timeout the bus wants, check decides after the poll whether either came due, and
 * dispatch drains the bus before calling `after`. The source owns its bus reference and the
 * callback until finalize releases both.
 */
#include "platform/desktop/sd_bus_source.h"

#include <glib.h>
#include <systemd/sd-bus.h>

#include <ctime>
#include <cstdint>
#include <algorithm>

namespace quorvel {
namespace {

// GLib allocates this block and passes it back as a GSource*, so `source` must stay the first
// member for the casts to hold.
struct BusSource {
  GSource source;
  sd_bus* bus;
  gpointer fd_tag;
  std::function<void()>* after;
};

// sd-bus states its deadlines in CLOCK_MONOTONIC microseconds, so they can be compared only with
// this clock.
std::uint64_t monotonic_usec() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::uint64_t(now.tv_sec) * 1'000'000 + std::uint64_t(now.tv_nsec) / 1000;
}

// True when the bus's own timeout has passed; `wait_ms` gets the time left (-1: none).
bool timed_out(sd_bus* bus, gint* wait_ms) {
  std::uint64_t deadline = UINT64_MAX;
  if (sd_bus_get_timeout(bus, &deadline) < 0 || deadline == UINT64_MAX) {
    if (wait_ms) *wait_ms = -1;
    return false;
  }
  const std::uint64_t now = monotonic_usec();
  if (deadline <= now) {
    if (wait_ms) *wait_ms = 0;
    return true;
  }
  // Rounds up so the poll doesn't wake before the deadline: 1500 us left gives (1500 + 999) / 1000
  // = 2 ms.
  if (wait_ms) *wait_ms = gint(std::min<std::uint64_t>((deadline - now + 999) / 1000, G_MAXINT));
  return false;
}

gboolean prepare(GSource* source, gint* wait_ms) {
  auto* bus_source = reinterpret_cast<BusSource*>(source);
  const int events = sd_bus_get_events(bus_source->bus);
  // The wanted events change between iterations, for instance when output is queued, so they are
  // set again before each poll.
  g_source_modify_unix_fd(source, bus_source->fd_tag, GIOCondition(events < 0 ? 0 : events));
  return timed_out(bus_source->bus, wait_ms);
}

gboolean check(GSource* source) {
  auto* bus_source = reinterpret_cast<BusSource*>(source);
  return g_source_query_unix_fd(source, bus_source->fd_tag) != 0 || timed_out(bus_source->bus, nullptr);
}

gboolean dispatch(GSource* source, GSourceFunc, gpointer) {
  auto* bus_source = reinterpret_cast<BusSource*>(source);
  // Messages sd-bus has already read into memory don't make the descriptor readable again, so one
  // call per wakeup could leave some waiting.
  while (sd_bus_process(bus_source->bus, nullptr) > 0) {
  }
  if (*bus_source->after) (*bus_source->after)();
  return G_SOURCE_CONTINUE;
}

void finalize(GSource* source) {
  auto* bus_source = reinterpret_cast<BusSource*>(source);
  sd_bus_unref(bus_source->bus);
  delete bus_source->after;
}

GSourceFuncs kFuncs = {prepare, check, dispatch, finalize, nullptr, nullptr};

}  // namespace

GSource* attach_sd_bus_source(sd_bus* bus, std::function<void()> after) {
  const int fd = sd_bus_get_fd(bus);
  if (fd < 0) return nullptr;
  GSource* source = g_source_new(&kFuncs, sizeof(BusSource));
  auto* bus_source = reinterpret_cast<BusSource*>(source);
  bus_source->bus = sd_bus_ref(bus);
  // Held by pointer because GLib zero-fills the block and runs no C++ constructors or destructors.
  bus_source->after = new std::function<void()>(std::move(after));
  bus_source->fd_tag = g_source_add_unix_fd(source, fd, G_IO_IN);
  g_source_attach(source, nullptr);
  return source;
}

}  // namespace quorvel
