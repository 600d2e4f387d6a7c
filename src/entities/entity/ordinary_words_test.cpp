#include "entities/entity/ordinary_words.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "entities/entity/entity_test_words.h"
#include "entities/entity/generic_name_words.h"
#include "entities/entity/word_list_bytes.h"

namespace quorvel {
namespace {

TEST(OrdinaryWord, RulesOnTheTestWords) {
  const WordSet& words = entity_test_words();
  const std::vector<std::pair<std::string, bool>> cases = {
      {"Invoice", true},
      {"INVOICE", true},
      {"invoice", true},
      {"Screenshots", true},    // "screenshot" inside
      {"whatsappimage", true},  // "whatsapp" inside
      {"myinvoices", true},
      {"logos2", false},        // "logo" is too short to count inside another word
      {"walked", true},         // walk + ed
      {"used", true},           // use + d
      {"making", true},         // mak + e
      {"walks", true},
      {"acme", true},
      {"ACME", true},
      {"eds", false},           // its stems are too short to try
      {"a", false},             // a single letter only when the list has it
      {"", false},
      {"priya", false},
      {"bluepeak", false},
      {"global", false},
  };
  for (const auto& [word, ordinary] : cases) EXPECT_EQ(is_ordinary_word_in(words, word), ordinary) << word;
  EXPECT_TRUE(is_ordinary_word_in(WordSet{"a"}, "A"));
}

TEST(OrdinaryWord, TestWordsStandInForTheRealList) {
  EXPECT_TRUE(is_ordinary_word("global"));  // the real list has it
  {
    OrdinaryWordsForTest stand_in(entity_test_words());
    EXPECT_FALSE(is_ordinary_word("global"));
    EXPECT_TRUE(is_ordinary_word("Walked"));
  }
  EXPECT_TRUE(is_ordinary_word("global"));
}

TEST(OrdinaryWord, GenericTableAsWritten) {
  const auto table = generic_name_words();
  EXPECT_EQ(table.size(), 219u);
  EXPECT_EQ(std::set<std::string_view>(table.begin(), table.end()).size(), 216u);
  EXPECT_EQ(table.front(), "image");
  EXPECT_EQ(table.back(), "stock");
}

TEST(OrdinaryWordSet, RealListIsCarriedInside) {
  const WordSet& words = ordinary_word_set();
  EXPECT_GT(words.size(), 200'000u);
  EXPECT_LT(words.size(), 300'000u);
  EXPECT_FALSE(words.contains(""));
  for (const char* word : {"walked", "screenshots", "Proposal", "final", "acme", "sunrise"}) {
    EXPECT_TRUE(is_ordinary_word(word)) << word;
  }
  for (const char* word : {"priya", "mehta", "bluepeak", "vikram"}) EXPECT_FALSE(is_ordinary_word(word)) << word;
}

TEST(OrdinaryWordSet, EightFirstCallersShareOneBuild) {
  std::atomic<int> builds{0};
  LazyWordSet lazy([&] {
    ++builds;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // let the others arrive meanwhile
    return word_set_from_gzip(embedded_word_list_gzip());
  });
  std::vector<const WordSet*> seen(8);
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (size_t i = 0; i < seen.size(); ++i) {
    threads.emplace_back([&, i] {
      while (!go) std::this_thread::yield();
      seen[i] = &lazy.get();
    });
  }
  go = true;
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(builds, 1);
  for (const WordSet* words : seen) {
    EXPECT_EQ(words, seen.front());
    EXPECT_GT(words->size(), 200'000u);
  }
}

TEST(OrdinaryWordSet, BrokenListKeepsWhatIsReadableOrNothing) {
  const std::string_view gzip = embedded_word_list_gzip();
  // Cut short: the words inflated so far are valid UTF-8 and are kept.
  const WordSet cut = word_set_from_gzip(gzip.substr(0, gzip.size() / 2));
  EXPECT_GT(cut.size(), 10'000u);
  EXPECT_LT(cut.size(), ordinary_word_set().size());
  EXPECT_TRUE(word_set_from_gzip("not gzip at all").empty());
  EXPECT_TRUE(word_set_from_gzip("").empty());
}

}  // namespace
}  // namespace quorvel
