/*
 * Hands out the waiting request by swapping it for an empty slot under one lock, so two callers
 * cannot both receive it.
 */
#include "commands/menu_images_slot.h"

#include <mutex>
#include <utility>

namespace quorvel {
namespace {

std::mutex slot_mutex;
std::optional<MenuImagesRequest> slot;

}  // namespace

std::optional<MenuImagesRequest> take_menu_images_request() {
  std::lock_guard<std::mutex> lock(slot_mutex);
  return std::exchange(slot, std::nullopt);
}

}  // namespace quorvel
