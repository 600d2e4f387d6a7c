// The People & companies view's commands: the list, a company's page, adding and forgetting
// names, aliases, the own-business mark and the names the discovery suggests. Bodies run on the
// blocking pool and take their locks themselves; events go out after the locks are released.
#include <memory>

#include "app/dispatcher/command_body.h"
#include "commands/body_helpers.h"
#include "commands/command_groups.h"
#include "commands/company_edits.h"
#include "commands/company_list.h"
#include "commands/entity_details.h"
#include "companies/company_candidate.h"
#include "companies/company_discovery.h"
#include "companies/company_suggestions_memo.h"
#include "platform/clock.h"

namespace quorvel {
namespace {

// `own` outlives the call, so what one listing inferred about own businesses is at hand for the
// next. A failed read answers its error and no partial list.
CommandResult companies_json(AppHandle& app, OwnKeysMemo& own) {
  auto entries = list_company_entries(handle_state(app), app.home, own);
  if (!entries) return entries.error();
  auto list = nlohmann::ordered_json::array();
  for (const CompanyEntry& entry : *entries) list.push_back(company_entry_to_json(entry));
  return list;
}

// The memo belongs to the registered body, not to this call; `app.account` and the clock are
// passed along because discovery takes them as inputs.
CommandResult suggestions_json(AppHandle& app, CompanySuggestionsMemo& memo) {
  auto candidates = company_suggestions(handle_state(app), app.home, app.account, memo, app.clock);
  if (!candidates) return candidates.error();
  auto list = nlohmann::ordered_json::array();
  for (const CompanyCandidate& candidate : *candidates) list.push_back(company_candidate_to_json(candidate));
  return list;
}

CommandResult entity_json(AppHandle& app, const std::string& name, const Clock& clock) {
  auto details = entity_details(handle_state(app), app.home, name, clock);
  if (!details) return details.error();
  return entity_details_to_json(*details);
}

// A `path` that cannot be used is not an error here: add_company falls back to a default folder.
// The answer is the run summary, not the stored row.
CommandResult added_json(AppHandle& app, const std::string& name, std::optional<bool> person,
                         const std::optional<std::string>& path, const Clock& clock) {
  // A missing or null `person` counts as false, so the name is added as a company.
  auto summary = add_company(handle_state(app), app.home, name, person.value_or(false), path, clock);
  if (!summary) return summary.error();
  return run_summary_to_json(*summary);
}

// Answers the aliases as kept, trimmed and without repeats or the company's own name, which may be
// fewer than were sent.
CommandResult aliases_json(AppHandle& app, const std::string& name, const std::vector<std::string>& aliases,
                           const Clock& clock) {
  auto taken = set_company_aliases(handle_state(app), app.home, name, aliases, clock);
  if (!taken) return taken.error();
  return nlohmann::ordered_json(*taken);
}

}  // namespace

// The bodies keep references to `app` and its clock, so the handle must outlive them. `clock` is a
// reference to the handle's own clock, so capturing it by reference stays valid after this
// function returns.
void register_company_commands(Dispatcher& dispatcher, AppHandle& app) {
  const Clock& clock = app.clock;
  // Shared ownership keeps the memo alive inside the copyable body after registration ends; making
  // it inside the lambda would start from nothing on each call.
  auto own = std::make_shared<OwnKeysMemo>();
  dispatcher.set_body("companies", command_body([&app, own] { return companies_json(app, *own); }));
  auto memo = std::make_shared<CompanySuggestionsMemo>();
  dispatcher.set_body("company_suggestions", command_body([&app, memo] { return suggestions_json(app, *memo); }));
  dispatcher.set_body("entity_details",
                      command_body({"name"}, [&app, &clock](std::string name) { return entity_json(app, name, clock); }));
  // `person` and `path` are optional so that the page can send a name alone.
  dispatcher.set_body("add_company", command_body({"name", "person", "path"},
                                                  [&app, &clock](std::string name, std::optional<bool> person,
                                                                 std::optional<std::string> path) {
                                                    return added_json(app, name, person, path, clock);
                                                  })
                                         .emitting_updated());
  dispatcher.set_body("remove_company", command_body({"name"}, [&app](std::string name) {
                                          return null_or_error(remove_company(handle_state(app), name));
                                        }).emitting_updated());
  // Sends no update event, unlike remove_company, which records the same kind of dismissal but
  // also deletes the company.
  dispatcher.set_body("dismiss_company", command_body({"name"}, [&app](std::string name) {
                        return null_or_error(dismiss_company(handle_state(app), name));
                      }));
  dispatcher.set_body("set_company_aliases",
                      command_body({"name", "aliases"},
                                   [&app, &clock](std::string name, std::vector<std::string> aliases) {
                                     return aliases_json(app, name, aliases, clock);
                                   })
                          .emitting_updated());
  // `own` has three states: true, false, and null for neither. False is stored as a mark of its
  // own, so it must not be folded into null.
  dispatcher.set_body("set_business", command_body({"name", "own"}, [&app, &clock](std::string name,
                                                                                  std::optional<bool> own) {
                                        return null_or_error(set_business(handle_state(app), name, own, clock));
                                      }).emitting_updated());
}

}  // namespace quorvel
