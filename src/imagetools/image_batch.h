// The image batch: converts, resizes or optimises a job's images on up to 4 scoped workers, keeps
// a result only when it is worth it, writes it beside the source, into a folder or in place of the
// original (set aside in the archive), and records one undoable session of kind "images", each
// operation journalled before it touches the disk (batch_journal.h). Holds the database lock from
// before the workers start until the session is labelled; the caller sends
// "quorvel://updated" after it returns. Runs on a blocking worker.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/app_state.h"
#include "platform/clock.h"
#include "imagetools/batch_journal.h"
#include "imagetools/image_job.h"
#include "imagetools/image_output.h"
#include "imagetools/image_steps.h"

namespace quorvel {

struct ImageResult {
  std::string src;
  std::optional<std::string> dst;
  uint64_t beforeBytes = 0;
  uint64_t afterBytes = 0;
  std::pair<uint32_t, uint32_t> before{0, 0};
  std::pair<uint32_t, uint32_t> after{0, 0};
  std::optional<std::string> note;
  std::optional<std::string> error;
  std::optional<uint64_t> tooBig;
  // Not sent to the interface:
  size_t index = 0;
};

struct ImageBatchResult {
  std::vector<ImageResult> results;
  std::optional<std::string> sessionId;
};

struct BatchSeams {
  const Clock& clock;
  HeifConverter heif;
  BeforeCreate before_create;  // tests only
};

// The archive folder (the setting with "~" expanded), the home folder that "~" stands for, and for
// an output of kind folder the job's folder, normalised, where place_for allows its organising.
struct BatchPlaces {
  std::filesystem::path archive;
  std::filesystem::path home;
  std::filesystem::path output_folder;
};

// One image of the batch; its file operations go through the batch's journal.
ImageResult process_image(const std::string& path, size_t index, const Job& job, const BatchPlaces& places,
                          const BatchSeams& seams, BatchJournal& journal);

// The whole batch; fails before any file is touched when place_for refuses the job's
// output folder, otherwise only when the history cannot be written (the database's error text).
Result<ImageBatchResult> process_images(AppState& state, const Job& job, const std::filesystem::path& home,
                                        const BatchSeams& seams);

// "Converted 3 images", "Optimized 1 image", "Resized 5 images": the verb from the job.
std::string batch_session_label(const Job& job, size_t written);

nlohmann::ordered_json image_batch_json(const ImageBatchResult& batch);

}  // namespace quorvel
