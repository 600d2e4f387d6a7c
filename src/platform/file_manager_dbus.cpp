/*
 * Asks the file manager over the session bus to show one file, and waits up to three seconds for
 * its answer.
 */
#include <systemd/sd-bus.h>

#include <cstring>

#include "platform/launcher.h"

namespace quorvel {

Status show_items_over_dbus(const std::string& file_uri) {
  sd_bus* bus = nullptr;
  int result = sd_bus_open_user(&bus);
  if (result < 0) return fail(std::string("couldn't reach the session bus: ") + std::strerror(-result));
  sd_bus_set_method_call_timeout(bus, 3'000'000);  // microseconds
  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* reply = nullptr;
  // "ass" is an array of strings and then one string: 1 is the array's length, followed by its
  // single URI and the startup id.
  result = sd_bus_call_method(bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                              "org.freedesktop.FileManager1", "ShowItems", &error, &reply, "ass", 1,
                              file_uri.c_str(), "");
  Status outcome;
  if (result < 0) {
    outcome = fail(std::string("the file manager did not answer: ") +
                   (error.message ? error.message : std::strerror(-result)));
  }
  // Freed only now, because the failure text above is built from error.message.
  sd_bus_error_free(&error);
  sd_bus_message_unref(reply);
  sd_bus_flush_close_unref(bus);
  return outcome;
}

}  // namespace quorvel
