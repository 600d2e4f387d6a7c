/*
 * Holds the shared instance, built on the first call.
 */
#include "platform/cloud_placeholders.h"

namespace quorvel {

const CloudPlaceholders& CloudPlaceholders::system() {
  static const SystemCloudPlaceholders placeholders;
  return placeholders;
}

}  // namespace quorvel
