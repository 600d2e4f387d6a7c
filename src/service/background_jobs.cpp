/*
 * Starts the AI hint pass and, on a guarded thread of its own, the scan for dated documents, using
 * each job's running flag to pass over one still at work.
 */
#include "service/background_jobs.h"

#include <memory>

#include "app/log/guarded_thread.h"
#include "lifeadmin/scan/dated_docs_scan.h"
#include "service/ai_hint_pass.h"
#include "understand/extract/extract.h"
#include "understand/extract/file_text_server_scope.h"

namespace quorvel {
namespace {

void start_dated_documents_scan(AppHandle& app, const Clock& clock, std::atomic<bool>& running) {
  // Tests and sets in one step, so of two simultaneous callers just one starts a thread.
  if (running.exchange(true)) return;
  // The thread holds references, so all three must outlive it.
  start_guarded_thread("quorvel-dates", [&app, &clock, &running] {
    // Copies of the callback below share this budget, so one scan's reads draw on it together.
    auto budget = std::make_shared<OcrBudget>();
    const DatedDocsScanContext context{
        *app.state, app.home, clock, app.desktop_search, app.placeholders,
        [budget](const std::filesystem::path& path, std::string_view extension, uint64_t size) {
          return extract_file_text(path, extension, size, *budget);
        }};
    const FileTextServerScope text_server;  // one file text server for the whole scan
    run_dated_documents_scan(context, running);
  });
}

}  // namespace

void start_background_jobs(AppHandle& app, const Clock& clock, BackgroundJobs& jobs) {
  start_ai_hint_pass_if_idle(app, jobs.model, clock, jobs.ai_hints_running);
  start_dated_documents_scan(app, clock, jobs.dated_docs_running);
}

}  // namespace quorvel
