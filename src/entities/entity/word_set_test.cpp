/*
 * Checks that duplicates and empty lines add nothing to a set, and that sets without words answer
 * lookups.
 */
#include "entities/entity/word_set.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(WordSet, LinesOnceEachEmptyLinesLeftOut) {
  const WordSet words(std::string("walk\n\nuse\nwalk\nmake"));
  EXPECT_EQ(words.size(), 3u);
  for (const char* word : {"walk", "use", "make"}) EXPECT_TRUE(words.contains(word)) << word;
  // Prefixes, longer words and words with their line feed must all miss, because lookup compares
  // whole lines.
  for (const char* word : {"", "wal", "walks", "\n", "use\n"}) EXPECT_FALSE(words.contains(word)) << word;
  EXPECT_TRUE(WordSet().empty());
  EXPECT_FALSE(WordSet().contains("walk"));
  EXPECT_TRUE(WordSet(std::string("\n\n")).empty());
  EXPECT_EQ(WordSet({"a", "b", "a"}).size(), 2u);
}

}  // namespace
}  // namespace quorvel
