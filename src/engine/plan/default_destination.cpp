/*
 * Works out a folder from the category or kind when it has a row in the default table. Folders the
 * user already keeps under one of the row's names come first, and the row's own folder serves when
 * none is picked. The chosen base goes into a DatedBase, which the screenshot split and the vendor
 * lookup then fill in, and with_date_folders turns that into the final path. The result may be a
 * folder that does not exist yet.
 */
#include "engine/plan/default_destination.h"

#include <fmt/format.h>

#include "engine/plan/date_layout.h"
#include "engine/plan/default_destinations.h"
#include "engine/plan/existing_folders.h"
#include "engine/plan/plan_paths.h"
#include "engine/plan/plan_texts.h"
#include "engine/plan/screenshot_terms.h"
#include "util/home_path.h"
#include "util/paths/file_name_text.h"
#include "util/paths/sanitize_file_name.h"
#include "util/text/unicode_text.h"

namespace quorvel {
namespace {

constexpr size_t kRoutingTermsNeeded = 3;

const std::vector<std::string>& paths_of(const std::map<std::string, std::vector<std::string>>& files,
                                         const std::string& key) {
  // Static, so the reference handed back for a missing key stays valid after the call.
  static const std::vector<std::string> none;
  const auto it = files.find(key);
  return it == files.end() ? none : it->second;
}

// The reason for a folder the user already keeps, by how many files of the category it holds.
std::string existing_folder_reason(const PlanInput& input, const std::string& folder_name, size_t filed) {
  if (filed == 0) return fmt::format(plan_texts::kMatchesExisting, folder_name);
  if (filed == 1) return fmt::format(plan_texts::kNextToOther, lower_case(input.label), folder_name);
  // The plural uses the category's folder word and the singular above uses the label, as in
  // "receipts" against "receipt".
  const auto& c = input.classification;
  return fmt::format(plan_texts::kWhereOthersAre, filed, lower_case(category_folder_name(c.category, c.kind)),
                     folder_name);
}

// Development or Payments for a screenshot whose text reads like code or a payment.
bool route_screenshot_by_text(const PlanInput& input, DatedBase& dated, std::vector<std::string>& reasons) {
  const auto text = input.text_view();
  if (input.classification.category != DocCategory::Screenshot || !text) return false;
  const std::string lower = lower_case(*text);
  const auto words = term_words(lower);
  const size_t code = count_terms(lower, words, code_and_error_terms());
  const size_t payment = count_terms(lower, words, payment_terms());
  // Ties go to code: 3 code and 3 payment terms give Development, 4 and 5 give Payments, and 2 and
  // 2 leave the base and the reasons untouched.
  if (code >= kRoutingTermsNeeded && code >= payment) {
    dated.base /= "Development";
    reasons.emplace_back(plan_texts::kTextLooksLikeCode);
  } else if (payment >= kRoutingTermsNeeded) {
    dated.base /= "Payments";
    reasons.emplace_back(plan_texts::kTextLooksLikePayment);
  } else {
    return false;
  }
  return true;
}

// The vendor's own folder, when it exists or another invoice of the vendor is already indexed.
std::optional<std::string> invoice_vendor_folder(const PlanInput& input, const std::filesystem::path& base) {
  const auto& vendor = input.classification.vendor;
  if (input.classification.category != DocCategory::Invoice || !vendor) return std::nullopt;
  std::string folder = sanitize_file_name(*vendor);
  if (is_existing_folder(base / folder)) return folder;
  const auto& by_vendor = input.context.files_by_category_vendor;
  const auto it = by_vendor.find({lower_case(input.label), lower_case(*vendor)});
  if (it == by_vendor.end()) return std::nullopt;
  // The file being planned may itself be in the index, and it must not count as the other invoice
  // that justifies a vendor folder.
  const std::string self = input.file.path.string();
  for (const auto& path : it->second) {
    if (path != self) return folder;
  }
  return std::nullopt;
}

// The folders kept whole of the context, "~" expanded.
std::vector<std::filesystem::path> kept_whole_folders(const LearningContext& context) {
  std::vector<std::filesystem::path> folders;
  folders.reserve(context.folders_kept_whole.size());
  for (const auto& text : context.folders_kept_whole) folders.push_back(expand_home_path(text, context.home));
  return folders;
}

}  // namespace

std::optional<FoundDestination> default_destination(const PlanInput& input, std::vector<std::string> reasons) {
  const auto& c = input.classification;
  const DefaultRow* row = default_row(c.category, c.kind);
  if (!row) return std::nullopt;
  const LearningContext& context = input.context;
  const auto& known = context.known_folders.folders;
  const auto& filed = paths_of(context.files_by_category, lower_case(input.label));

  int confidence = c.confidence;
  DatedBase dated;
  // An empty candidate list, or one wholly inside kept-whole folders, gives no pick and leads to
  // the table's folder.
  const auto picked = pick_best_folder(find_named_library_folders(known, row->names, context.standard), filed,
                                       library_root(c.category, c.kind, context.standard), kept_whole_folders(context));
  if (picked) {
    dated.base = picked->path;
    dated.base_exists = true;
    reasons.push_back(existing_folder_reason(input, file_name_text(picked->path),
                                             count_paths_inside(filed, picked->path)));
    // A folder the user already has raises 80 to 83; the table's folder below leaves the
    // confidence alone.
    confidence += 3;
  } else {
    dated.base = context.standard.place(row->folder);
    dated.base_exists = is_existing_folder(dated.base);
  }
  // base_exists was settled before this call, so for a routed screenshot it speaks of the folder
  // above Development or Payments, and routed_by_text carries that difference on to
  // with_date_folders.
  dated.routed_by_text = route_screenshot_by_text(input, dated, reasons);
  dated.vendor_folder = invoice_vendor_folder(input, dated.base);
  const auto folder = with_date_folders(dated, row->layout, context.settings.dateLayout,
                                        document_or_modified_date(c, input.file), known);
  return FoundDestination{folder, confidence, std::move(reasons), false};
}

}  // namespace quorvel
