// Writing the demo's sample files into the sandbox, each dated its age before now. Called by the
// demo reset on its own worker thread; touches only the sandbox; no lock.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "demo/samples/sample_set.h"
#include "platform/clock.h"
#include "platform/result.h"

namespace quorvel {

// The bytes of one sample; the zip gathers the loose samples under its own name without ".zip".
std::string sample_bytes(const SampleSpec& sample);

// Writes root/rel (parents created, an old file truncated) and sets only its modification time to
// now − (age × 86,400 + 3,600) s. Fails with the system's description of the failed step.
Status write_sample_file(const std::filesystem::path& root, std::string_view rel, std::string_view bytes,
                         int age_days, const Clock& clock);

// Writes every sample in order; the first failure ends it.
Status write_sample_set(const std::filesystem::path& root, const Clock& clock);

}  // namespace quorvel
