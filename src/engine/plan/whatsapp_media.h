// WhatsApp photos, videos, stickers, audio and voice notes, recognised by their names and filed
// in WhatsApp folders of the libraries, one folder per month. A source of the planner.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/plan/plan_input.h"

namespace quorvel {

// The WhatsApp folder for the file with its month folder (unless the layout is flat), the reason
// put first and a confidence of at least 88; none when the file is not WhatsApp media.
std::optional<FoundDestination> whatsapp_media_destination(const PlanInput& input, std::vector<std::string> reasons);

}  // namespace quorvel
