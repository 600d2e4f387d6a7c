/*
 * Pins how brand names are found in normalised text: which table row wins, when adjacent words may
 * be glued, and where the first matching run starts.
 */
#include "entities/parties/known_brands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel {
namespace {

TEST(MatchKnownBrand, TableOrderWholeWordsAndGluedKeys) {
  // Both orders of "amazon" and "apple" give Amazon, since the earlier table row wins, not the
  // earlier word. "netflixinvoice" names nothing because words are joined but never split.
  const std::vector<std::pair<std::string, std::optional<std::string_view>>> cases = {
      {"invoice from amazon web services inc", "AWS"},
      {"amazonwebservices invoice", "AWS"},
      {"aws invoice", "AWS"},
      {"laws of india", std::nullopt},
      {"best buy receipt", "Best Buy"},
      {"bestbuy receipt", "Best Buy"},
      {"net flix march", "Netflix"},
      {"netflixinvoice", std::nullopt},
      {"amazon apple", "Amazon"},
      {"apple amazon", "Amazon"},
      {"booking com confirmation", "Booking.com"},
      {"digital ocean droplets", "DigitalOcean"},
      {"ube r", std::nullopt},  // 4-byte keys are never glued
      {"", std::nullopt},
  };
  for (const auto& [words, want] : cases) EXPECT_EQ(match_known_brand(words), want) << words;
  EXPECT_EQ(known_brands().size(), 59u);
}

TEST(MatchesGluedBrandKey, FirstRunOfWholeWords) {
  const auto found = matches_glued_brand_key("my digital ocean bill", "digitalocean");
  EXPECT_TRUE(found.found);
  EXPECT_EQ(found.first_word, 1u);
  // Blanks don't count towards the index: the words are north, star, star, and the first of the
  // two equal runs wins.
  EXPECT_EQ(matches_glued_brand_key("  north  star star ", "star").first_word, 1u);
  EXPECT_TRUE(matches_glued_brand_key("acme", "acme").found);
  EXPECT_FALSE(matches_glued_brand_key("acmetraders", "acme").found);
  EXPECT_FALSE(matches_glued_brand_key("a b", "").found);
  EXPECT_FALSE(matches_glued_brand_key("", "acme").found);
}

}  // namespace
}  // namespace quorvel
