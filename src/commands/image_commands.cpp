// The image tools' commands. Each reads and checks its argument first; with the tools switched off
// it then refuses with the switch's sentence (the caller asks what this build cannot do), without
// touching any file. Bodies run on the blocking pool; process_images holds the database lock for its
// whole batch.
#include "commands/image_commands.h"

#include "commands/body_helpers.h"
#include "commands/command_groups.h"
#include "platform/clock.h"
#include "imagetools/image_estimate.h"
#include "imagetools/image_info.h"

namespace quorvel {
namespace {

// Set by the QUORVEL_IMAGE_TOOLS build option; off by default.
#ifdef QUORVEL_IMAGE_TOOLS
constexpr bool kImageToolsBuilt = true;
#else
constexpr bool kImageToolsBuilt = false;
#endif

constexpr const char* kSwitchedOff = "Image tools aren't available in this version of Quorvel.";

}  // namespace

void register_image_commands(Dispatcher& dispatcher, AppHandle& app, const BatchSeams& seams, bool enabled) {
  dispatcher.set_body("estimate_images", command_body({"job"}, [&seams, enabled](Job job) -> CommandResult {
                        if (!enabled) return refusal(kSwitchedOff);
                        return image_estimates_json(estimate_images(job, seams.heif));
                      }));
  dispatcher.set_body("image_info", command_body({"paths"}, [&seams, enabled](std::vector<AbsolutePath> paths) -> CommandResult {
                        if (!enabled) return refusal(kSwitchedOff);
                        return image_infos_json(image_info(path_texts(paths), seams.heif));
                      }));
  dispatcher.set_body("process_images", command_body({"job"}, [&app, &seams, enabled](Job job) -> CommandResult {
                                          if (!enabled) return refusal(kSwitchedOff);
                                          auto batch = process_images(handle_state(app), job, app.home, seams);
                                          if (!batch) return batch.error();
                                          return image_batch_json(*batch);
                                        }).emitting_updated());
}

void register_image_commands(Dispatcher& dispatcher, AppHandle& app) {
  static const BatchSeams seams{app.clock, HeifConverter{}, {}};
  register_image_commands(dispatcher, app, seams, kImageToolsBuilt);
}

}  // namespace quorvel
