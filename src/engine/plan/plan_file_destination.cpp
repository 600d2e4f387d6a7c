/*
 * Sends one file through a chain of routes in which the first answer wins. Installers and archives
 * are tried before the company facts are settled; those facts then supply the key that the never
 * list, the learning step and the finished plan share. A rule's plan is returned as it is, while a
 * destination found by the later routes passes through the learning adjustments and the final
 * checks. The two public functions differ only in whether the AI hint is applied to the outcome,
 * skips included.
 */
#include "engine/plan/plan_file_destination.h"

#include <fmt/format.h>

#include "engine/folders/folder_plan_texts.h"
#include "engine/plan/ai_hint.h"
#include "engine/plan/archive_route.h"
#include "engine/plan/company_facts.h"
#include "engine/plan/company_route.h"
#include "engine/plan/date_layout.h"
#include "engine/plan/default_destination.h"
#include "engine/plan/extracted_archive.h"
#include "engine/plan/installer_route.h"
#include "engine/plan/learning_adjustments.h"
#include "engine/plan/new_file_name.h"
#include "engine/plan/plan_building.h"
#include "engine/plan/plan_input.h"
#include "engine/plan/plan_paths.h"
#include "engine/plan/plan_texts.h"
#include "engine/plan/rule_route.h"
#include "engine/plan/whatsapp_media.h"
#include "engine/plan/work_routes.h"
#include "util/text/unicode_text.h"

namespace quorvel {
namespace {

// An archive unpacked next to itself is set aside once it is more than a day old.
constexpr int64_t kExtractedArchiveAgeSeconds = 86'399;

// An archive counts as an installer only when its lower-case name looks like an app download; an
// app build never does, whatever its kind.
bool takes_installer_route(const PlanInput& input) {
  const auto& c = input.classification;
  if (c.category == DocCategory::AppBuild) return false;
  return c.kind == FileKind::Installer || (c.kind == FileKind::Archive && looks_like_app_download(input.lower_name));
}

std::optional<FilePlan> plan_archive(const PlanInput& input) {
  const auto extracted = find_extracted_folder(input.file);
  // The zip's contents are looked at only when no unpacked folder was found. A recently unpacked
  // archive, or one that no step here can place, gives nullopt and goes on through the ordinary
  // routes.
  if (!extracted && input.file.ext == "zip") {
    if (auto plan = plan_zip_contents(input)) return plan;
  }
  const auto age = file_age(input);
  if (extracted && age && *age > kExtractedArchiveAgeSeconds) return plan_extracted_archive(input, *extracted);
  return std::nullopt;
}

// Company or person, WhatsApp media, design or code work, else the category's default.
std::optional<FoundDestination> find_destination(const PlanInput& input, const CompanyFacts& facts,
                                                 const std::vector<std::string>& reasons) {
  if (auto found = company_destination(input, facts, reasons)) return found;
  if (auto found = whatsapp_media_destination(input, reasons)) return found;
  if (auto found = design_work_destination(input, reasons)) return found;
  if (auto found = code_work_destination(input, reasons)) return found;
  return default_destination(input, reasons);
}

// What tells this file apart when its planned name is taken: who and the month, else the day.
std::optional<std::string> plan_qualifier(const Classification& c, const std::optional<std::string>& who) {
  // "Acme" with 2024-03-15 gives "Acme - 2024-03", and just "Acme" without a date.
  if (who) return c.doc_date ? fmt::format("{} - {}", *who, year_month_text(*c.doc_date)) : *who;
  // Relies on the order of the enum: only categories declared before Screenshot get the day, so
  // moving an entry across it changes which plans carry one.
  if (c.doc_date && static_cast<uint8_t>(c.category) < static_cast<uint8_t>(DocCategory::Screenshot)) {
    return full_date_text(*c.doc_date);
  }
  return std::nullopt;
}

FilePlan complete_plan(const PlanInput& input, const CompanyFacts& facts, FoundDestination found, PlanPieces pieces) {
  // Must see the folder after the learning adjustments, and run before `pieces` is moved away
  // below. A better name keeps the plan alive as a rename in place.
  if (same_folder(found.folder, input.file.path.parent_path()) && !pieces.new_name) {
    return FilePlan::stays(std::string(folder_texts::kAlreadyThere));
  }
  FilePlan plan = build_plan(found.folder, found.confidence, std::move(found.reasons), std::move(pieces));
  plan.always = found.always;
  plan.asking = std::move(found.asking);
  plan.ask_first = is_sensitive_category(input.classification.category);
  plan.qualifier = plan_qualifier(input.classification, facts.who);
  // Comes last because a plan under the threshold is replaced whole, and the flags set above go
  // with it.
  return finalize_plan(std::move(plan), input.context.settings.reviewThreshold);
}

FilePlan plan_prepared(const PlanInput& input) {
  const auto& c = input.classification;
  if (takes_installer_route(input)) return plan_installer(input);
  if (c.kind == FileKind::Archive) {
    if (auto plan = plan_archive(input)) return *plan;
  }

  const CompanyFacts facts = settle_company_facts(input);
  // Asked before the rules, so a never key outranks a matching rule.
  if (input.context.never_keys.contains(facts.pref_key)) {
    return FilePlan::stays(fmt::format(plan_texts::kNeverMove, lower_case(category_folder_name(c.category, c.kind))));
  }

  std::vector<std::string> reasons = c.reasons;
  NewName new_name = suggest_new_name(c, facts.who, input.label, input.file.stem, input.file.ext,
                                      input.context.settings.renameFiles);
  if (new_name.reason) reasons.push_back(std::move(*new_name.reason));
  PlanPieces pieces{std::move(new_name.name), input.label, facts.pref_key,
                    facts.match.company ? std::optional<std::string>(facts.match.company->name) : std::nullopt};

  // `reasons` and `pieces` are still needed when no rule matches, so they must not be moved from
  // here.
  if (auto plan = plan_by_rule(input, reasons, pieces)) return *plan;
  auto found = find_destination(input, facts, reasons);
  if (!found) return FilePlan::undecided_for(std::string(plan_texts::kNotEnoughSignals));
  apply_learning_adjustments(input, facts.pref_key, *found);
  return complete_plan(input, facts, std::move(*found), std::move(pieces));
}

}  // namespace

FilePlan plan_file_destination(const FileRecord& file, const Classification& classification,
                               std::optional<std::string_view> text, const LearningContext& context) {
  const PlanInput input = prepare_plan_input(file, classification, text, context);
  return apply_ai_hint(input, plan_prepared(input));
}

FilePlan plan_destination(const FileRecord& file, const Classification& classification,
                          std::optional<std::string_view> text, const LearningContext& context) {
  return plan_prepared(prepare_plan_input(file, classification, text, context));
}

}  // namespace quorvel
