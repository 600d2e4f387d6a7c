#include "entities/parties/known_brands.h"

#include <string>
#include <vector>

#include "util/text/glued_words.h"
#include "util/text/name_words.h"

namespace quorvel {
namespace {

// Keys this short are only ever matched as whole words ("laws" must not read as "aws").
constexpr size_t kShortestGluedKey = 5;

GluedMatch find_glued_run(const std::vector<std::string_view>& pieces, std::string_view target) {
  for (size_t first = 0; first < pieces.size(); ++first) {
    if (glued_run_spells(pieces, first, target)) return {true, first};
  }
  return {};
}

// Each key without its blanks ("best buy" -> "bestbuy"), by table row.
const std::vector<std::string>& glued_keys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> out;
    for (const KnownBrand& brand : known_brands()) {
      std::string glued(brand.key);
      std::erase(glued, ' ');
      out.push_back(std::move(glued));
    }
    return out;
  }();
  return keys;
}

}  // namespace

std::optional<std::string_view> match_known_brand(std::string_view words) {
  const std::vector<std::string_view> pieces = split_words(words);
  const auto brands = known_brands();
  for (size_t row = 0; row < brands.size(); ++row) {
    if (contains_whole_word(words, brands[row].key)) return brands[row].display;
    if (brands[row].key.size() >= kShortestGluedKey && find_glued_run(pieces, glued_keys()[row]).found) {
      return brands[row].display;
    }
  }
  return std::nullopt;
}

GluedMatch matches_glued_brand_key(std::string_view words, std::string_view target) {
  return find_glued_run(split_words(words), target);
}

}  // namespace quorvel
