// The image tools' commands with their switch and seams passed in, so one test program can try
// them on and off, with a stub HEIC converter and a hook in the output writer;
// register_image_commands (command_groups.h) passes the build's switch and the real ones. The
// seams must outlive the dispatcher.
#pragma once

#include "app/app_handle.h"
#include "app/dispatcher/dispatcher.h"
#include "imagetools/image_batch.h"

namespace quorvel {

// estimate_images, image_info, process_images.
void register_image_commands(Dispatcher& dispatcher, AppHandle& app, const BatchSeams& seams, bool enabled);

}  // namespace quorvel
