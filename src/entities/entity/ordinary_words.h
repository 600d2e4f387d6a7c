// The ordinary-word test: whether a word is everyday English, or a word common in file names, and
// so must never be taken for the name of a company or person. Person, organisation and candidate
// discovery call it from any thread. The process-wide word set is built from the list the program
// carries on the first call (concurrent first callers wait for the one build) and then read
// without locks; it is never changed or freed.
#pragma once

#include <functional>
#include <mutex>
#include <string_view>

#include "entities/entity/word_set.h"

namespace quorvel {

// The test against a given set: true when the lower-cased word contains a generic file-name word
// of 6 bytes or more as a proper part, equals a generic word, is in `words`, or one of its stems
// (without "es", "s", "ed", "d" or "ing"; 3 bytes or longer) is in `words`, with or without an
// added "e". The empty word is not ordinary.
bool is_ordinary_word_in(const WordSet& words, std::string_view word);

// The test against the process-wide set (or the set a test put in its place).
bool is_ordinary_word(std::string_view word);

// The process-wide set, built from the embedded list on first use.
const WordSet& ordinary_word_set();

// One set per line of the gzip member; empty lines are left out. When inflating stops with an
// error, the bytes produced so far are used if they are valid UTF-8, otherwise the set is empty.
WordSet word_set_from_gzip(std::string_view gzip);

// A set built once, on the first get(), by the given builder; concurrent first callers wait for
// the one build. The process-wide set is one of these.
class LazyWordSet {
 public:
  explicit LazyWordSet(std::function<WordSet()> build) : build_(std::move(build)) {}
  const WordSet& get();

 private:
  std::function<WordSet()> build_;
  std::once_flag once_;
  WordSet words_;
};

// For tests only: while alive, is_ordinary_word answers from `words` instead of the process-wide
// set. Put in place before any thread calls the test; not nested.
class OrdinaryWordsForTest {
 public:
  explicit OrdinaryWordsForTest(const WordSet& words);
  ~OrdinaryWordsForTest();
  OrdinaryWordsForTest(const OrdinaryWordsForTest&) = delete;
  OrdinaryWordsForTest& operator=(const OrdinaryWordsForTest&) = delete;
};

}  // namespace quorvel
