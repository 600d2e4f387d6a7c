// The tax view's list of a period's financial documents and the pack made of them. Bodies run on
// the blocking pool and take the database lock themselves; neither sends an event.
#include <memory>

#include "commands/body_helpers.h"
#include "commands/command_groups.h"
#include "lifeadmin/tax/tax_documents.h"
#include "lifeadmin/tax/tax_pack.h"

namespace quorvel {
namespace {

CommandResult tax_preview_json(AppHandle& app, const std::string& from, const std::string& to,
                               FinancialFilesMemo& memo) {
  // A failed preview returns its error as the command's result, before any list is built.
  auto documents = tax_preview(handle_state(app), from, to, app.clock, memo);
  if (!documents) return documents.error();
  // Starts as an array so that a period without documents gives [], not the null of a default-made
  // value.
  auto list = nlohmann::ordered_json::array();
  for (const TaxDocument& document : *documents) list.push_back(tax_document_to_json(document));
  return list;
}

CommandResult make_tax_pack(AppHandle& app, TaxPackRequest request) {
  auto written = build_tax_pack(handle_state(app), request, app.home, app.clock);
  if (!written) return written.error();
  return nlohmann::ordered_json(*written);
}

}  // namespace

void register_tax_commands(Dispatcher& dispatcher, AppHandle& app) {
  // Made once here and captured by value below, so the memo outlives this function and successive
  // previews share it. The app is captured by reference and must outlive the registered bodies.
  auto memo = std::make_shared<FinancialFilesMemo>();
  dispatcher.set_body("tax_preview", command_body({"from", "to"}, [&app, memo](std::string from, std::string to) {
                                       return tax_preview_json(app, from, to, *memo);
                                     }));
  dispatcher.set_body("make_tax_pack",
                      command_body({"from", "to", "label", "exclude"},
                                   [&app](std::string from, std::string to, std::string label,
                                          std::optional<std::vector<std::string>> exclude) {
                                     // The fields are filled by position, and three are plain
                                     // strings, so swapping two would still compile. Without an
                                     // exclude value the list is empty and nothing is named for
                                     // exclusion.
                                     return make_tax_pack(app, TaxPackRequest{std::move(from), std::move(to),
                                                                              std::move(label),
                                                                              exclude.value_or(std::vector<std::string>{})});
                                   }));
}

}  // namespace quorvel
