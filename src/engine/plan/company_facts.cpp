/*
 * Settles who a file concerns before a destination is chosen. The file's name and text are first
 * matched against the known companies. For an invoice or receipt with text, while the split
 * setting is on, one of the user's own businesses is then preferred and its side and other party
 * are worked out. The learning key and the name to show come last because both depend on that
 * outcome.
 */
#include "engine/plan/company_facts.h"

#include <fmt/format.h>

#include "engine/plan/plan_texts.h"
#include "engine/preference_key.h"
#include "entities/parties/bill_to.h"
#include "entities/parties/counterparty.h"

namespace quorvel {
namespace {

bool is_own_business(const LearningContext& context, const CompanyContext* company) {
  return company && context.own_businesses.own_keys.contains(company->key);
}

// An own business named on either side of the bill-to marker, when the file matched none.
CompanyMatch own_business_in_text(const PlanInput& input, std::string_view text) {
  const BillToMatch bill_to = find_bill_to_marker(text);
  // The loop takes references because the returned match points at the list element; a pointer to
  // a copy would dangle.
  for (const auto& company : input.context.companies) {
    if (!is_own_business(input.context, &company)) continue;
    if (locate_party_role_in_text(bill_to, company.key) != PartyRole::Unknown) {
      return {&company, CompanyMatchKind::ByText};
    }
  }
  return {};
}

std::optional<OwnBusinessDeal> own_business_deal(const PlanInput& input, const CompanyContext& own,
                                                 std::string_view text) {
  const auto& vendor = input.classification.vendor;
  const auto found = find_invoice_counterparty(text, own.key, vendor ? std::optional<std::string_view>(*vendor) : std::nullopt);
  // Without a known role there is no deal, and the file is keyed and filed like any other company
  // document.
  if (!found || found->role == PartyRole::Unknown) return std::nullopt;
  return OwnBusinessDeal{found->role == PartyRole::Issued ? BusinessSide::Sales : BusinessSide::Purchases, found->party};
}

bool splits_sales_and_purchases(const PlanInput& input) {
  const DocCategory category = input.classification.category;
  // Testing for text here is what lets the caller dereference text_view without a check of its
  // own.
  return input.context.settings.splitSalesPurchases && input.text_view() &&
         (category == DocCategory::Invoice || category == DocCategory::Receipt);
}

}  // namespace

CompanyFacts settle_company_facts(const PlanInput& input) {
  CompanyFacts facts;
  const auto& c = input.classification;
  facts.match = match_company_for_file(input.context.companies, input.name_words, input.text_view(),
                                       is_personal_category(c.category));
  if (splits_sales_and_purchases(input)) {
    const std::string_view text = *input.text_view();
    if (!is_own_business(input.context, facts.match.company)) {
      // An own business found in the text replaces even a match by file name; if none is found,
      // the first match stays.
      if (CompanyMatch own = own_business_in_text(input, text); own.company) facts.match = own;
    }
    const CompanyContext* company = facts.match.company;
    if (company && !company->person && is_own_business(input.context, company)) {
      facts.deal = own_business_deal(input, *company, text);
    }
  }

  const std::optional<std::string> company_name =
      facts.match.company ? std::optional<std::string>(facts.match.company->name) : std::nullopt;
  const std::optional<std::string> company_or_vendor = company_name ? company_name : c.vendor;
  if (facts.deal) {
    const std::string_view side = facts.deal->side == BusinessSide::Sales ? plan_texts::kSalesWord : plan_texts::kPurchaseWord;
    // The side joins the label, as in "sales invoice|acme traders", so sales and purchases are
    // learned apart. An unnamed party falls back to the business's name.
    facts.pref_key = make_preference_key(fmt::format("{} {}", side, input.label),
                                         facts.deal->party.value_or(company_name.value_or("")));
    facts.who = facts.deal->party;
  } else {
    facts.pref_key = make_preference_key(input.label, company_or_vendor.value_or(""));
    facts.who = company_or_vendor;
  }
  return facts;
}

}  // namespace quorvel
