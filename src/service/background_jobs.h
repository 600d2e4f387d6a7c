// The two jobs a full background pass starts on threads of their own: the AI hints and the scan of
// existing files for dated documents. At most one of each runs at a time; each clears its flag
// when it ends, whichever way. Called from the background loop's thread; takes no lock itself.
#pragma once

#include <atomic>

#include "ai/model_client.h"
#include "app/app_handle.h"
#include "platform/clock.h"

namespace quorvel {

// Lives for the process, with the model client the hints ask.
struct BackgroundJobs {
  explicit BackgroundJobs(ModelClient& model) : model(model) {}
  ModelClient& model;
  std::atomic<bool> ai_hints_running{false};
  std::atomic<bool> dated_docs_running{false};
};

// Starts each job whose flag is clear; a job still running from an earlier pass is left alone.
void start_background_jobs(AppHandle& app, const Clock& clock, BackgroundJobs& jobs);

}  // namespace quorvel
