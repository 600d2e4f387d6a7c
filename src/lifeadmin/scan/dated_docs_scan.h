// The dated-documents scan of existing files: first reads again the texts earlier versions
// stored flat (flat_texts.h), then looks for the documents of deadlines that were moved, then
// reads the documents in Documents and Desktop (and OneDrive's) that the index does not cover, 25
// seconds of reading at a time (a paid one settling the bills it pays, after the others of the
// scan), remembering in `dated_docs` what it read so an unchanged document is never read twice,
// and stores how many wait in `dated_docs_left`. Runs on
// a thread of its own; takes the settings copy first and the database lock only for short steps,
// never while walking or extracting.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

#include "app/app_state.h"
#include "platform/clock.h"
#include "platform/cloud_placeholders.h"
#include "platform/desktop_search.h"
#include "understand/extract/extract_outcome.h"

namespace quorvel {

using ExtractText = std::function<ExtractOutcome(const std::filesystem::path&, std::string_view, uint64_t)>;

// What the scan works with; tests pass fakes.
struct DatedDocsScanContext {
  AppState& state;
  std::filesystem::path home;
  const Clock& clock;  // today, the relinking stamps and the reading budget (uptime)
  const DesktopSearch& desktop_search;
  const CloudPlaceholders& placeholders;
  ExtractText extract;  // extract_file_text in production
};

// The thread body. Never fails (every error is dropped where it happens); emits
// "quorvel://updated" once when it stored a date or relinked a document; clears `running` when it
// ends, on every path.
void run_dated_documents_scan(const DatedDocsScanContext& context, std::atomic<bool>& running);

}  // namespace quorvel
