#include "entities/entity/ordinary_words.h"

#include <array>
#include <atomic>
#include <optional>

#include "entities/entity/generic_name_words.h"
#include "entities/entity/gzip_member.h"
#include "entities/entity/word_list_bytes.h"
#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

// Generic words this long are caught inside longer words too ("whatsappimage", "myinvoices").
constexpr size_t kShortestInnerGenericWord = 6;
constexpr size_t kShortestStem = 3;

std::atomic<const WordSet*> test_words{nullptr};

bool contains_generic_word(std::string_view lower) {
  for (std::string_view entry : generic_name_words()) {
    if (entry.size() >= kShortestInnerGenericWord && entry.size() < lower.size() &&
        lower.find(entry) != std::string_view::npos) {
      return true;
    }
  }
  return false;
}

bool is_generic_word(std::string_view lower) {
  for (std::string_view entry : generic_name_words()) {
    if (entry == lower) return true;
  }
  return false;
}

// The stems tried in order: without "es", "s", "ed", "d", "ing".
std::array<std::optional<std::string_view>, 5> stems(std::string_view lower) {
  const auto without = [&](std::string_view ending) -> std::optional<std::string_view> {
    if (!lower.ends_with(ending)) return std::nullopt;
    return lower.substr(0, lower.size() - ending.size());
  };
  return {without("es"), without("s"), without("ed"), without("d"), without("ing")};
}

bool is_stem_in(const WordSet& words, std::string_view lower) {
  for (const auto& stem : stems(lower)) {
    if (!stem || stem->size() < kShortestStem) continue;
    // "walked" is found through "walk", "used" and "making" through "use" and "make".
    if (words.contains(*stem) || words.contains(std::string(*stem) + 'e')) return true;
  }
  return false;
}

}  // namespace

bool is_ordinary_word_in(const WordSet& words, std::string_view word) {
  const std::string lower = lower_case(word);
  if (contains_generic_word(lower) || is_generic_word(lower)) return true;
  if (words.contains(lower)) return true;
  return is_stem_in(words, lower);
}

bool is_ordinary_word(std::string_view word) {
  if (const WordSet* words = test_words.load(std::memory_order_acquire)) return is_ordinary_word_in(*words, word);
  return is_ordinary_word_in(ordinary_word_set(), word);
}

const WordSet& LazyWordSet::get() {
  std::call_once(once_, [this] { words_ = build_(); });
  return words_;
}

const WordSet& ordinary_word_set() {
  static LazyWordSet words([] { return word_set_from_gzip(embedded_word_list_gzip()); });
  return words.get();
}

WordSet word_set_from_gzip(std::string_view gzip) {
  Inflated inflated = inflate_gzip_member(gzip);
  if (!inflated.complete && !utf8::is_valid(inflated.bytes)) return {};
  return WordSet(std::move(inflated.bytes));
}

OrdinaryWordsForTest::OrdinaryWordsForTest(const WordSet& words) { test_words.store(&words, std::memory_order_release); }

OrdinaryWordsForTest::~OrdinaryWordsForTest() { test_words.store(nullptr, std::memory_order_release); }

}  // namespace quorvel
