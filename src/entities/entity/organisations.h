// Company and institution recognition in one short window of text (a file name, the start of a
// document): companies by a business or legal suffix on one line ("Bluepeak Technologies Pvt Ltd"
// gives "Bluepeak", also under a line "Receipt"), institutions by the word that ends their name
// ("HDFC Bank", a bank). Candidate discovery calls it from any thread; pure apart from patterns
// compiled once on first use.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "entities/entity/entity_kind.h"
#include "util/regex.h"

namespace quorvel {

struct Organisation {
  std::string name;
  std::optional<EntityKind> kind;  // company for suffixed names; none for an institution word without a kind

  bool operator==(const Organisation&) const = default;
};

// The company names in match order, then the institution names in match order. The window is
// valid UTF-8; callers bound it (400 characters). Never fails: no match gives an empty list.
std::vector<Organisation> organisations_in_window(std::string_view window);

// One to three capitalised words followed by a business or legal suffix, all on one line (group 1:
// the words): a document title on the line above is never part of the name.
const Regex& suffixed_company_pattern();
// Up to four capitalised words followed by an institution word (group 1: the whole name).
const Regex& institution_pattern();

}  // namespace quorvel
