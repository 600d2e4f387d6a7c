// The user's own businesses: companies that both issue and receive invoices in the indexed
// documents (or that the user marked), and the customers and suppliers each one deals with.
// Planning files their invoices under Sales or Purchases. Callers of the loaders and of the store
// hold the database lock.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "app/db/sqlite.h"
#include "platform/result.h"
#include "entities/parties/bill_to.h"

namespace quorvel {

struct CompanyContext;

// (own key, the own business's side, counterparty key) -> paths of the documents.
using CounterpartyDocuments = std::map<std::tuple<std::string, PartyRole, std::string>, std::vector<std::string>>;

struct OwnBusinesses {
  std::set<std::string> own_keys;
  CounterpartyDocuments counterparties;
};

using DocumentText = std::pair<std::string, std::string>;  // (path, text)

// (path, text) of every indexed invoice and receipt that has a text.
Result<std::vector<DocumentText>> load_invoice_receipt_texts(const Database& db);
// The user's choices: compact key -> own (1) or never (0).
Result<std::map<std::string, int64_t>> load_business_ownership(const Database& db);
// Stores the user's choice for the key (own or not, keeping the first created_at), or removes it (none).
Status store_business_ownership(const Database& db, std::string_view key, std::optional<bool> own, int64_t now);

OwnBusinesses infer_own_businesses(const std::vector<DocumentText>& documents,
                                   const std::vector<CompanyContext>& companies,
                                   const std::map<std::string, int64_t>& overrides);

// The own keys as stored under the marker `own_businesses`: joined with ",".
std::string own_businesses_marker_text(const OwnBusinesses& own);

}  // namespace quorvel
