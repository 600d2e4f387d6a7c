// The other party of a bill relative to the user's own business: the seller when the business
// was billed, the customer when it issued the document. The planner, own-business inference and
// payment detection call it. Pure; safe from any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "entities/parties/bill_to.h"

namespace quorvel {

struct Counterparty {
  std::optional<std::string> party;  // none: the party could not be named
  PartyRole role;                    // Issued or Billed: the own business's side
};

// None when the own business's side cannot be told. Billed: the vendor hint, else a known brand
// in the first 1,500 characters, else the suffixed issuer above the marker. Issued: the cleaned
// name after the marker. A name whose key overlaps the own key is never the counterparty.
std::optional<Counterparty> find_invoice_counterparty(std::string_view text, std::string_view own_key,
                                                      std::optional<std::string_view> vendor_hint);

}  // namespace quorvel
