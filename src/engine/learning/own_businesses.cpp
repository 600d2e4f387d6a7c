/*
 * Decides which companies belong to the user by counting, per company, the documents it issued and
 * those billed to it, with the stored choices overriding the count. The inference works on the
 * data passed in and only asks the file system whether a document still exists; the loaders and
 * the store handle the database. Each document's bill-to marker is found once and reused for every
 * company, and the hits of one company serve both the decision and the record of its
 * counterparties.
 */
#include "engine/learning/own_businesses.h"

#include <filesystem>

#include "engine/learning/company_context.h"
#include "entities/parties/counterparty.h"
#include "entities/parties/known_brands.h"
#include "util/text/compact_name_key.h"
#include "util/text/name_words.h"

namespace quorvel {
namespace {

// Borrows the text from the caller's vector, so it is valid only while that vector lives
// unchanged.
struct KeptDocument {
  const DocumentText* document;
  BillToMatch marker;
};

// Points into the kept list, which must be complete before the first search because growing it
// could move its elements.
struct Hit {
  const KeptDocument* document;
  PartyRole side;
};

std::vector<Hit> find_hits(const std::vector<KeptDocument>& documents, const std::string& key) {
  std::vector<Hit> hits;
  for (const auto& document : documents) {
    const PartyRole side = locate_party_role_in_text(document.marker, key);
    if (side != PartyRole::Unknown) hits.push_back({&document, side});
  }
  return hits;
}

// A stored choice wins in both directions: 1 accepts a company without any hit, and 0 rejects one
// that has plenty. Without a choice, 3 issued and 1 billed gives false, 2 and 2 gives true.
bool decide_own(const std::vector<Hit>& hits, const std::string& key, const std::map<std::string, int64_t>& overrides) {
  if (auto it = overrides.find(key); it != overrides.end()) return it->second == 1;
  int issued = 0;
  int billed = 0;
  // Whatever is not Issued counts as billed, which relies on find_hits having dropped Unknown.
  for (const auto& hit : hits) (hit.side == PartyRole::Issued ? issued : billed) += 1;
  return issued >= 2 && billed >= 2;
}

void record_counterparties(const std::vector<Hit>& hits, const std::string& own_key, OwnBusinesses& out) {
  for (const auto& hit : hits) {
    const std::string& text = hit.document->document->second;
    const auto hint = match_known_brand(name_to_words(text_before_bill_to(hit.document->marker)));
    const auto counterparty = find_invoice_counterparty(text, own_key, hint);
    if (!counterparty || !counterparty->party) continue;
    const std::string party_key = compact_name_key(*counterparty->party);
    // A party whose key lies inside the own key is taken as the business itself: for "zentrova", a
    // party "zentro" is skipped.
    if (party_key.empty() || own_key.find(party_key) != std::string::npos) continue;
    out.counterparties[{own_key, hit.side, party_key}].push_back(hit.document->document->first);
  }
}

}  // namespace

Result<std::vector<DocumentText>> load_invoice_receipt_texts(const Database& db) {
  std::vector<DocumentText> out;
  auto done = db.for_each_row(
      "SELECT path, text FROM files WHERE category IN ('Invoice', 'Receipt') AND text IS NOT NULL",
      [&](const Statement& s) { out.emplace_back(s.text(0), s.text(1)); });
  if (!done) return done.error();
  return out;
}

Result<std::map<std::string, int64_t>> load_business_ownership(const Database& db) {
  std::map<std::string, int64_t> out;
  auto done = db.for_each_row("SELECT key, own FROM businesses",
                              [&](const Statement& s) { out[s.text(0)] = s.integer(1); });
  if (!done) return done.error();
  return out;
}

Status store_business_ownership(const Database& db, std::string_view key, std::optional<bool> own, int64_t now) {
  auto done = own ? db.execute("INSERT INTO businesses (key, own, created_at) VALUES (?1, ?2, ?3) "
                               "ON CONFLICT(key) DO UPDATE SET own = excluded.own",
                               key, int64_t{*own ? 1 : 0}, now)
                  : db.execute("DELETE FROM businesses WHERE key = ?1", key);
  if (!done) return done.error();
  return {};
}

OwnBusinesses infer_own_businesses(const std::vector<DocumentText>& documents,
                                   const std::vector<CompanyContext>& companies,
                                   const std::map<std::string, int64_t>& overrides) {
  std::vector<KeptDocument> kept;
  kept.reserve(documents.size());
  for (const auto& document : documents) {
    std::error_code error;
    // The overload with an error code returns false when the check fails instead of throwing, so
    // an unreachable document is left out.
    if (std::filesystem::exists(document.first, error)) kept.push_back({&document, find_bill_to_marker(document.second)});
  }
  OwnBusinesses out;
  for (const auto& company : companies) {
    // This comes before the stored choices, so not even an override of 1 admits a person or a key
    // under 3 bytes.
    if (company.person || company.key.size() < 3) continue;
    const auto hits = find_hits(kept, company.key);
    if (!decide_own(hits, company.key, overrides)) continue;
    out.own_keys.insert(company.key);
    record_counterparties(hits, company.key, out);
  }
  return out;
}

std::string own_businesses_marker_text(const OwnBusinesses& own) {
  std::string text;
  for (const auto& key : own.own_keys) {
    // The set is sorted, so the same keys give the same text whatever order they were found in:
    // "bluebird,zentrova".
    if (!text.empty()) text += ',';
    text += key;
  }
  return text;
}

}  // namespace quorvel
