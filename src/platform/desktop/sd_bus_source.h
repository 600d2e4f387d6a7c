// Serves an sd-bus connection from the GLib main loop of the thread that attaches it: the bus's
// descriptor and timeout become a GSource, and every dispatch processes all queued messages and
// then calls `after` (where the bus callbacks' deferred work runs, outside sd_bus_process).
// Used by the StatusNotifierItem on the desktop shell's main thread.
#pragma once

#include <functional>

struct sd_bus;
typedef struct _GSource GSource;

namespace quorvel {

// Attaches to the default main context; the source holds a reference to the bus until it is
// destroyed (g_source_destroy and g_source_unref). Null when the bus has no descriptor.
GSource* attach_sd_bus_source(sd_bus* bus, std::function<void()> after);

}  // namespace quorvel
