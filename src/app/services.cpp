#include "app/services.h"

namespace quorvel {
namespace {

Services& installed() {
  static Services current;
  return current;
}

}  // namespace

void set_services(Services services) { installed() = std::move(services); }

const Services& services() { return installed(); }

}  // namespace quorvel
