/*
 * Turns the settled company facts into a folder, a confidence and a list of reasons. The path
 * grows in a fixed order: the company's folder, the subfolder for the file's sort, the sale or
 * purchase side with its party, then date folders. The subfolder comes from the known folder
 * index, whereas side and party folders are looked up on disk. Each stage may reuse a folder the
 * user already has under another name. Reasons about the company go ahead of those passed in.
 */
#include "engine/plan/company_route.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/folders/workspace_folders.h"
#include "engine/plan/company_subfolders.h"
#include "engine/plan/date_layout.h"
#include "engine/plan/plan_paths.h"
#include "engine/plan/plan_texts.h"
#include "util/paths/file_name_text.h"
#include "util/paths/folder_entries.h"
#include "util/paths/sanitize_file_name.h"
#include "util/text/compact_name_key.h"
#include "util/text/unicode_text.h"

namespace quorvel {
namespace {

// These two apply to a match by name; company_confidence replaces them for matches by text and for
// people on personal documents.
constexpr int kExistingSubfolderConfidence = 95;
constexpr int kNewSubfolderConfidence = 92;
constexpr int kByTextConfidence = 84;
constexpr int kPersonByTextConfidence = 95;
constexpr int kPersonByNameConfidence = 97;

// The first subfolder on disk whose name passes the test, in listing order.
template <typename Test>
std::optional<std::filesystem::path> find_subfolder_on_disk(const std::filesystem::path& folder, Test test) {
  for (const auto& entry : list_folder_entries(folder)) {
    if (is_existing_folder(entry) && test(file_name_text(entry))) return entry;
  }
  return std::nullopt;
}

struct Subfolder {
  std::filesystem::path folder;
  int confidence = 0;
};

// An existing subfolder for the file's sort, else the table's default subfolder.
Subfolder company_subfolder_for(const PlanInput& input, const std::filesystem::path& company_folder) {
  const auto& c = input.classification;
  const auto& known = input.context.known_folders.folders;
  const std::string folder_word = lower_case(category_folder_name(c.category, c.kind));
  const std::string display_word = lower_case(input.label);
  const CompanySubfolder& row = company_subfolder(c.category, c.kind);
  // The file's own category and label are tried before the wider names of the row, so a specific
  // folder wins over a general one.
  auto found = find_named_child_entry(known, company_folder, {folder_word, display_word});
  if (!found) found = find_named_child_entry(known, company_folder, row.names);
  if (found) return {found->path, kExistingSubfolderConfidence};
  // The folder need not exist yet; the lower confidence reflects that it would be new.
  return {company_folder / row.folder, kNewSubfolderConfidence};
}

// Sales or Purchases, then the party's folder; adds the side and party reasons to `lead`.
std::filesystem::path own_business_folders(const PlanInput& input, const CompanyContext& own,
                                           const OwnBusinessDeal& deal, std::filesystem::path folder,
                                           std::vector<std::string>& lead) {
  const bool sales = deal.side == BusinessSide::Sales;
  const CompanySubfolder& side = sales ? sales_folder() : purchases_folder();
  const auto side_folder = find_subfolder_on_disk(folder, [&](const std::string& name) {
    // The search names are lower case, so the name on disk is lowered first; "Income" then counts
    // as the sales folder.
    const std::string lower = lower_case(name);
    return std::find(side.names.begin(), side.names.end(), lower) != side.names.end();
  });
  folder = side_folder ? *side_folder : folder / side.folder;
  // The text is picked at run time, so fmt cannot check it while compiling; both texts must accept
  // the one name given here.
  lead.push_back(fmt::format(fmt::runtime(sales ? plan_texts::kSaleIssuedBy : plan_texts::kPurchaseAddressedTo), own.name));
  // Without a party the file stays in the side folder, with the side as its one added reason.
  if (!deal.party) return folder;

  const std::string& party = *deal.party;
  const std::string_view side_word = sales ? plan_texts::kToWord : plan_texts::kFromWord;
  const std::string party_key = compact_name_key(party);
  // An empty key would equal that of any folder name that also reduces to nothing, so the search
  // is skipped. Otherwise "acme-traders" is found for "Acme Traders".
  const auto party_folder = party_key.empty() ? std::nullopt : find_subfolder_on_disk(folder, [&](const std::string& name) {
    return compact_name_key(name) == party_key;
  });
  // An existing folder wins before documents are counted, so even a first document goes into it.
  if (party_folder) {
    lead.push_back(fmt::format(plan_texts::kNextToOtherDocuments, side_word, party));
    return *party_folder;
  }
  const auto& documents = input.context.own_businesses.counterparties;
  const auto it = documents.find({own.key, sales ? PartyRole::Issued : PartyRole::Billed, party_key});
  const std::string self = input.file.path.string();
  // The file may already be recorded from an earlier pass, so its own path is left out. With
  // itself and two others recorded, this gives 2 and the reason below says 3.
  const size_t others = it == documents.end() ? 0 : static_cast<size_t>(std::count_if(it->second.begin(), it->second.end(), [&](const std::string& path) { return path != self; }));
  if (others == 0) {
    lead.push_back(fmt::format(plan_texts::kFirstDocument, side_word, party));
    return folder;
  }
  lead.push_back(fmt::format(plan_texts::kOwnFolderNow, others + 1, side_word, party));
  // The party's name was read from a document, so it is sanitized before it becomes a folder name.
  return folder / sanitize_file_name(party);
}

std::string company_reason(const CompanyContext& company, CompanyMatchKind how) {
  const bool by_text = how == CompanyMatchKind::ByText;
  if (company.person) {
    return fmt::format(fmt::runtime(by_text ? plan_texts::kAboutPersonByText : plan_texts::kAboutPersonByName), company.name);
  }
  const std::string_view what = company.listed ? plan_texts::kCompanyWord : plan_texts::kProjectWord;
  return fmt::format(fmt::runtime(by_text ? plan_texts::kAboutCompanyByText : plan_texts::kAboutCompanyByName), what,
                     company.name);
}

int company_confidence(const PlanInput& input, const CompanyContext& company, CompanyMatchKind how, int subfolder) {
  const bool by_text = how == CompanyMatchKind::ByText;
  // A person on a personal document gets 95 or 97 whether or not the subfolder exists; on an
  // invoice the same person gets the ordinary values.
  if (is_personal_category(input.classification.category) && company.person) {
    return by_text ? kPersonByTextConfidence : kPersonByNameConfidence;
  }
  return by_text ? kByTextConfidence : subfolder;
}

}  // namespace

std::optional<FoundDestination> company_destination(const PlanInput& input, const CompanyFacts& facts,
                                                    std::vector<std::string> reasons) {
  const CompanyContext* company = facts.match.company;
  if (!company) return std::nullopt;
  const auto company_folder = usable_destination(company->path, input.context.home);
  // An unusable company path gives no destination at all, rather than a guess at another folder.
  if (!company_folder) return std::nullopt;

  const Subfolder subfolder = company_subfolder_for(input, *company_folder);
  std::vector<std::string> lead{company_reason(*company, facts.match.how)};
  std::filesystem::path folder = subfolder.folder;
  if (facts.deal) folder = own_business_folders(input, *company, *facts.deal, folder, lead);
  // Dates come last so that years sit inside the customer's folder and not above it. Smart and
  // flat layouts add nothing on this route.
  folder = with_fixed_date_folders(folder, input.context.settings.dateLayout,
                                   document_or_modified_date(input.classification, input.file));

  reasons.insert(reasons.begin(), lead.begin(), lead.end());
  // This concerns the company's own folder; a missing subfolder shows in the confidence instead.
  if (!is_existing_folder(*company_folder)) reasons.push_back(fmt::format(plan_texts::kCreatesFolder, company->name));
  return FoundDestination{folder, company_confidence(input, *company, facts.match.how, subfolder.confidence),
                          std::move(reasons), false};
}

}  // namespace quorvel
