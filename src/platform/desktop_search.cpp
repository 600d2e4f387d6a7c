/*
 * Hands out one shared search object, made on first use.
 */
#include "platform/desktop_search.h"

namespace quorvel {

const DesktopSearch& DesktopSearch::system() {
  static const SystemDesktopSearch search;
  return search;
}

}  // namespace quorvel
