/*
 * Takes a job's images from path to written file and turns the outcome into one history session
 * and its JSON. process_images settles the output folder, settings and database lock, then
 * run_workers deals the paths out to threads, which run process_image on each. Within an image the
 * order matters: size and identity are taken before the file is read, the candidate is built in
 * memory, and write_output runs only once the size checks let it through. Workers share the
 * journal, but each fills its own slot of results. The session is labelled or dropped after all
 * threads have joined.
 */
#include "imagetools/image_batch.h"

#include <sys/stat.h>

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <thread>

#include "engine/fsops/file_gone.h"
#include "engine/fsops/safe_move.h"
#include "engine/ledger/ledger.h"
#include "imagetools/image_workers.h"
#include "imagetools/png_optimize.h"
#include "platform/os_error.h"
#include "util/home_path.h"
#include "util/json_or_null.h"
#include "util/paths/real_path.h"
#include "engine/place/place_rule.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

constexpr const char* kWellOptimized = "Already well optimized — left unchanged";

// The standard lets hardware_concurrency answer 0 when the count is unknown, and that gives 2
// workers. Otherwise the processors are counted up to a ceiling: 1 gives 1, 16 gives 4.
size_t worker_count() {
  const unsigned processors = std::thread::hardware_concurrency();
  return processors == 0 ? 2 : std::min(processors, 4u);
}

// Goes by the extension alone, not the content. process_planned uses the answer to exempt
// conversions from the size checks.
bool from_heif_family(const std::string& path) {
  const std::string ext = lower_extension(path);
  return ext == "heic" || ext == "heif" || ext == "avif";
}

// The bytes to write: the source PNG optimised as it is, or the planned image encoded.
Result<std::string> candidate_bytes(const std::string& path, const PlannedImage& plan, const Job& job) {
  // Only a PNG that keeps its size, format and full colours can skip the decoded pixels; the
  // optimiser then works on the file's own bytes. A resize, a conversion or pngSmall changes the
  // pixels, so those go through encode_image.
  if (!plan.resized && !plan.converting && plan.target == ImageFormat::png && !job.pngSmall) {
    auto source = read_file_bytes(path);
    if (!source) return source.error();
    auto optimized = optimize_png(*source);
    if (!optimized) return fail("Could not optimize this PNG");
    return optimized;
  }
  return encode_image(plan.image, plan.target, job);
}

// The ratio compares the candidate with the original: 300 bytes against 200 reads as 1.5×. An
// original of 0 bytes is counted as 1 to keep the division finite.
std::string too_big_note(uint64_t candidate, uint64_t before, bool png_suffix) {
  const double ratio = double(candidate) / double(std::max<uint64_t>(before, 1));
  return fmt::format("Not saved — it would be {} ({:.1f}× the original {}).{}", size_label(candidate), ratio,
                     size_label(before),
                     png_suffix ? " PNG keeps every pixel exactly, so photos get bigger — WebP or JPG keep them small." : "");
}

// The original as it is before it is read: only that file is set aside once its result is made.
std::optional<ExpectedItem> original_before_reading(const fs::path& path) {
  const auto identity = identity_of(path);
  const auto folder = real_path(path.parent_path());
  // Both the identity and the resolved parent folder are needed to recognise the file later. If
  // either is missing, process_image reports the file as gone and does not read it.
  if (!identity || !folder) return std::nullopt;
  return ExpectedItem{*identity, folder->string()};
}

// Sets the original aside in the archive's month folder, journalled first, when it is still the
// file that was read; its action is recorded as soon as it has moved.
Status archive_original(ImageResult& result, const ExpectedItem& read, const BatchPlaces& places,
                        const BatchSeams& seams, BatchJournal& journal) {
  const fs::path source(result.src);
  // The clock is read for each image, in local time, so a batch running across the end of a month
  // can fill two folders.
  const fs::path month = places.archive / format_local_time(seams.clock.now_unix(), "%Y-%m");
  FileIntent intent;
  intent.action = NewAction{{}, std::nullopt, ActionKind::archive, result.src, {}, "Image (original)",
                            int64_t(result.beforeBytes), {}, std::string("Original kept in the archive")};
  intent.item = result.src;
  intent.folder = month.string();
  intent.expected = read;
  // The callback hands back the path the move settled on, not one put together from month and file
  // name, and passes a failed move on as an error.
  return journal.carry_out(intent, file_gone(), [&](int64_t) -> Result<fs::path> {
    auto moved = move_file_into_folder(source, month, source.filename().string());
    if (!moved) return moved.error();
    return moved->final_path;
  });
}

// Writes the result under a temporary name, journalled first, then gives it its free name; its
// action is recorded as soon as it has that name.
Status write_result(ImageResult& result, const fs::path& folder, const std::string& name, const std::string& bytes,
                    const BatchPlaces& places, const BatchSeams& seams, BatchJournal& journal) {
  FileIntent intent;
  intent.action = NewAction{{}, std::nullopt, ActionKind::image_output, result.src, {}, "Image", int64_t(bytes.size()),
                            {places.archive}, std::nullopt};
  // The journalled item is the temporary file, because the final name is unknown until
  // write_to_free_name has chosen it. The same path goes into the steps below, so the journal and
  // the writer speak of one file.
  intent.item = temporary_output_path(folder).string();
  intent.folder = folder.string();
  return journal.carry_out(intent, file_gone(), [&](int64_t id) -> Result<fs::path> {
    const OutputSteps steps{intent.item, [&](const fs::path& complete) { return journal.identify(id, complete); },
                            seams.before_create};
    auto written = write_to_free_name(folder, name, bytes, steps);
    if (!written) return written.error();
    // Set inside the operation, as soon as the file has its final name. If carry_out still fails
    // after this, dst tells process_image that an output exists.
    result.dst = written->string();
    result.afterBytes = bytes.size();
    return *written;
  });
}

// Writes the candidate where the job's output says; for "replace" the original goes to the archive first.
Status write_output(ImageResult& result, const ExpectedItem& read, const PlannedImage& plan, const Job& job,
                    const BatchPlaces& places, const std::string& bytes, const BatchSeams& seams,
                    BatchJournal& journal) {
  const fs::path source(result.src);
  // Used as it stands for the folder and replace outputs; alongside picks its own name below. The
  // extension follows the target format, so a converted replacement does not keep the original's
  // extension.
  const std::string own_name = output_stem(result.src) + "." + output_extension(plan.target);
  fs::path folder = source.parent_path();
  std::string name = own_name;
  switch (job.output.kind) {
    case Output::Kind::alongside:
      name = alongside_name(result.src, plan.target, plan.resized, plan.converting, plan.width, plan.height);
      break;
    // Each image asks for the folder again, possibly from several workers at once. A directory
    // that already exists is not an error for create_directories, so only the first call has work
    // to do.
    case Output::Kind::folder: {
      folder = places.output_folder;
      std::error_code error;
      fs::create_directories(folder, error);
      if (error) return numbered_os_error(error.value(), Place::callers);
      break;
    }
    // Archiving comes first because it frees the original's name for the result. If it fails, the
    // function returns before anything is written.
    case Output::Kind::replace:
      if (auto archived = archive_original(result, read, places, seams, journal); !archived) return archived;
      break;
  }
  return write_result(result, folder, name, bytes, places, seams, journal);
}

// Runs the steps after the file's size is known; an error ends the image.
Status process_planned(ImageResult& result, const ExpectedItem& read, const Job& job, const BatchPlaces& places,
                       const BatchSeams& seams, BatchJournal& journal) {
  auto plan = load_and_plan(result.src, job, ResampleFilter::lanczos3, seams.heif);
  if (!plan) return plan.error();
  // Filled in before encoding, so an image that is left unchanged, turned down for its size or
  // fails later still reports both sizes.
  result.before = {plan->sourceWidth, plan->sourceHeight};
  result.after = {plan->width, plan->height};
  auto bytes = candidate_bytes(result.src, *plan, job);
  if (!bytes) return bytes.error();
  const uint64_t size = bytes->size();
  // A conversion out of these formats is written whatever its size: a 1 MB HEIC that becomes a 3
  // MB JPEG is kept even with onlySmaller set.
  const bool always_write = plan->converting && from_heif_family(result.src);
  if (!always_write) {
    // An image that keeps its size and format must shrink by more than about 2% to be written,
    // whether or not onlySmaller is set. For 1,000 bytes the limit is 980: a candidate of 980 is
    // dropped, one of 979 goes on. An empty original has a limit of 0, so it is left unchanged.
    if (!plan->resized && !plan->converting && size >= result.beforeBytes * 98 / 100) {
      result.note = kWellOptimized;
      result.afterBytes = result.beforeBytes;
      return {};
    }
    // In effect this concerns resized or converted images, since the others are already below the
    // limit above. An equal size is turned down too. The outcome is a note and tooBig, not an
    // error, and dst stays empty; afterBytes repeats the original's size because that file
    // remains.
    if (job.onlySmaller && size >= result.beforeBytes) {
      result.tooBig = size;
      result.afterBytes = result.beforeBytes;
      result.note = too_big_note(size, result.beforeBytes, plan->target == ImageFormat::png && !job.pngSmall);
      return {};
    }
  }
  return write_output(result, read, *plan, job, places, *bytes, seams, journal);
}

// The images of worker `w` of `n`, each processed in index order.
std::vector<ImageResult> worker_share(size_t w, size_t n, const Job& job, const BatchPlaces& places, const BatchSeams& seams,
                                      BatchJournal& journal) {
  std::vector<ImageResult> results;
  const auto one = [&](size_t i) { return process_image(job.paths[i], i, job, places, seams, journal); };
  // Stands in for an image whose processing threw. It carries the path and index so that the
  // record still sorts into its place.
  const auto failed = [&](size_t i, std::string reason) {
    ImageResult result;
    result.src = job.paths[i];
    result.index = i;
    result.error = std::move(reason);
    return result;
  };
  // Worker w takes every n-th path starting at w: with 10 paths and 4 workers, worker 1 gets 1, 5
  // and 9. A worker whose number is past the last path gets none, so shares never overlap.
  for (size_t i = w; i < job.paths.size(); i += n) results.push_back(guarded(i, one, failed));
  return results;
}

std::vector<ImageResult> run_workers(const Job& job, const BatchPlaces& places, const BatchSeams& seams,
                                     BatchJournal& journal) {
  const size_t n = worker_count();
  // One slot for each worker, sized before any thread starts, so the vector never reallocates
  // under them and no lock is needed. A slot stays empty if its worker could not finish its list.
  std::vector<std::optional<std::vector<ImageResult>>> shares(n);
  {
    // A jthread joins when destroyed, so this block ends only after every worker has finished. The
    // reads of shares below depend on that.
    std::vector<std::jthread> workers;
    for (size_t w = 0; w < n; ++w)
      workers.emplace_back([&, w] {
        // An exception that left the thread's function would end the whole process through
        // std::terminate.
        try {
          shares[w] = worker_share(w, n, job, places, seams, journal);
        } catch (...) {
          // Each image answers for itself (guarded); only a failure to make even a record ends up here.
        }
      });
  }
  std::vector<ImageResult> results;
  for (auto& share : shares)
    if (share) std::move(share->begin(), share->end(), std::back_inserter(results));
  // The shares arrive one worker after another: 6 paths on 4 workers come as 0, 4, 1, 5, 2, 3.
  // Sorting by index gives back the job's order.
  std::stable_sort(results.begin(), results.end(), [](const auto& a, const auto& b) { return a.index < b.index; });
  return results;
}

// The session of what the workers recorded, labelled with the number of written files; none (and
// no session row) when nothing was recorded.
Result<std::optional<std::string>> finish_session(const Database& db, const Job& job, const std::vector<ImageResult>& results,
                                                  const BatchJournal& journal) {
  // A journal error takes precedence over everything else, so the session is then neither dropped
  // nor relabelled here.
  if (auto error = journal.first_error()) return *error;
  const auto session = journal.session();
  if (!session) return std::optional<std::string>{};
  auto removed = drop_session_if_empty(db, *session);
  if (!removed) return removed.error();
  if (*removed) return std::optional<std::string>{};
  // Only results with a dst count. Images left unchanged or turned down for their size do not, so
  // the label can name fewer images than the job has.
  const size_t written = size_t(std::count_if(results.begin(), results.end(), [](const auto& r) { return r.dst.has_value(); }));
  auto labelled = relabel_session(db, *session, batch_session_label(job, written));
  if (!labelled) return labelled.error();
  return session;
}

}  // namespace

// Failures end up in result.error, so one bad image does not stop the others. beforeBytes is taken
// here, before decoding, and is the yardstick for the later size checks.
ImageResult process_image(const std::string& path, size_t index, const Job& job, const BatchPlaces& places,
                          const BatchSeams& seams, BatchJournal& journal) {
  ImageResult result;
  result.src = path;
  result.index = index;
  struct stat facts;
  if (::stat(path.c_str(), &facts) != 0) {
    result.error = numbered_os_error(errno).message;
    return result;
  }
  result.beforeBytes = uint64_t(facts.st_size);
  const auto read = original_before_reading(path);
  if (!read) {
    result.error = std::string(kFileGoneText);
    return result;
  }
  if (auto done = process_planned(result, *read, job, places, seams, journal); !done) {
    result.error = done.error().message;
    // An error that comes after the output got its name leaves dst and afterBytes in place, so the
    // record still describes the file that was written.
    if (!result.dst) result.afterBytes = 0;
  }
  return result;
}

std::string batch_session_label(const Job& job, size_t written) {
  // A chosen format wins over a resize: a job that does both reads "Converted". Only a count of 1
  // drops the plural, so 0 gives "0 images".
  const char* verb = job.format != ImageFormat::keep ? "Converted" : !job.resize ? "Optimized" : "Resized";
  return fmt::format("{} {} image{}", verb, written, written == 1 ? "" : "s");
}

Result<ImageBatchResult> process_images(AppState& state, const Job& job, const fs::path& home, const BatchSeams& seams) {
  const PlaceRoots roots{home};
  fs::path output_folder;
  if (job.output.kind == Output::Kind::folder) {
    auto usable = place_for(job.output.path, PlaceUse::organize, roots);
    if (!usable) return usable.error();
    output_folder = std::move(*usable);
  }
  // One copy serves the whole batch, so a settings change made meanwhile does not alter its
  // archive folder.
  const Settings settings = state.current_settings();
  // Declared before the journal, so it is destroyed after it and the lock outlives the journal
  // that uses the database.
  const DbGuard db = state.lock_db();
  const BatchPlaces places{expand_home_path(settings.archiveDir, home), home, output_folder};
  // Labelled with what the job asks for until the end says what was written.
  BatchJournal journal(db.db(), seams.clock, roots, batch_session_label(job, job.paths.size()));
  ImageBatchResult batch;
  batch.results = run_workers(job, places, seams, journal);
  auto session = finish_session(db.db(), job, batch.results, journal);
  // Runs before the session's outcome is looked at, so the log is truncated even when
  // finish_session failed.
  db.db().truncate_journal();  // after a batch the log holds no disk space
  if (!session) return session.error();
  batch.sessionId = std::move(*session);
  return batch;
}

// Absent optionals become null, so every record has the same keys. The before and after pairs
// become arrays of width and height.
nlohmann::ordered_json image_batch_json(const ImageBatchResult& batch) {
  using nlohmann::ordered_json;
  auto results = ordered_json::array();
  for (const auto& r : batch.results)
    results.push_back({{"src", r.src},
                       {"dst", json_or_null(r.dst)},
                       {"beforeBytes", r.beforeBytes},
                       {"afterBytes", r.afterBytes},
                       {"before", {r.before.first, r.before.second}},
                       {"after", {r.after.first, r.after.second}},
                       {"note", json_or_null(r.note)},
                       {"error", json_or_null(r.error)},
                       {"tooBig", r.tooBig ? ordered_json(*r.tooBig) : ordered_json(nullptr)}});
  return {{"results", results}, {"sessionId", json_or_null(batch.sessionId)}};
}

}  // namespace quorvel
