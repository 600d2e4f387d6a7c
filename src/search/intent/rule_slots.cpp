#include "search/intent/rule_slots.h"

#include <algorithm>
#include <array>
#include <ranges>

#include "entities/entity/ordinary_words.h"
#include "search/intent/rule_kind.h"

namespace quorvel {
namespace {

// After an organise verb only these lead to where files go; "in" names where they are.
constexpr std::array<std::string_view, 5> kDestinationLinks = {"into", "to", "inside", "under", "onto"};

struct Link {
  size_t first = 0;  // where the link begins (its modal words included)
  size_t last = 0;   // where the folder begins
  bool going = false;
};

// A verb of going and its link word ("should go into", "to go to") or an arrow, the first one after
// the keyword's first word.
std::optional<Link> going_link(const TypedSentence& s, size_t from) {
  for (size_t at = from + 1; at < s.last(); ++at) {
    if (s.tokens()[at].is(TokenKind::Arrow)) return Link{at, at + 1, true};
    const size_t verb = s.phrase_at(at, going_verbs());
    if (verb == 0) continue;
    const size_t link = s.phrase_at(at + verb, link_words());
    if (link == 0) continue;
    size_t first = at;
    while (size_t modal = s.phrase_before(first, modal_words(), from + 1)) first -= modal;
    return Link{first, at + verb + link, true};
  }
  return std::nullopt;
}

// The first link word after the keyword's first word, a place in the name passed over.
std::optional<Link> plain_link(const TypedSentence& s, size_t from) {
  for (size_t at = from + 1; at < s.last(); ++at) {
    if (const size_t place = s.phrase_at(at, name_place_phrases())) {
      at += place - 1;
      continue;
    }
    if (s.phrase_at(at, link_words()) > 0) return Link{at, at + 1, false};
  }
  return std::nullopt;
}

bool is_destination_link(const Token& token) {
  return token.is(TokenKind::Arrow) || std::ranges::find(kDestinationLinks, token.lower) != kDestinationLinks.end();
}

// "anything related to", "files about", "everything from": passed over when words follow.
size_t after_opening(const TypedSentence& s, size_t from, size_t to) {
  size_t at = from + s.phrase_at(from, what_words(), to);
  at += s.phrase_at(at, relation_words(), to);
  return at < to ? at : from;
}

// Where the keyword part ends: before the place it stands in ("in the name") and the modal
// words of the link.
size_t keyword_end(const TypedSentence& s, size_t from, size_t to) {
  return to - s.phrase_before(to, name_place_phrases(), from);
}

bool is_blank_folder(const TypedSentence& s, size_t from, size_t to) {
  const std::string_view text = s.span(from, to);
  return text.find_first_not_of(" \t") == std::string_view::npos;
}

bool is_own_place(const TypedSentence& s, size_t from, size_t to) {
  for (size_t at = from; at < to; ++at) {
    if (s.tokens()[at].is(TokenKind::Decoration)) continue;
    if (s.phrase_at(at, own_place_words(), to) == 0) return false;
  }
  return from < to;
}

// A verb of the grammar, after any of a verb's own words, and a link word after it: a clause of
// its own ("file invoices under Finance" after "refuse to", "be put in Finance" after "have to").
bool opens_a_clause(const TypedSentence& s, size_t from, size_t to) {
  while (from < to && s.phrase_at(from, auxiliary_words(), to) > 0) ++from;
  const size_t verb = std::max({s.phrase_at(from, placing_verbs(), to), s.phrase_at(from, sorting_verbs(), to),
                                s.phrase_at(from, keeping_verbs(), to), s.phrase_at(from, other_verbs(), to)});
  if (verb == 0) return false;
  for (size_t at = from + verb; at < to; ++at) {
    if (s.phrase_at(at, link_words(), to) > 0) return true;
  }
  return false;
}

// Words no folder named in words holds: a second clause ("…, then pause", "… because …",
// "… and receipts to Receipts", "file invoices under Finance"), an arrow, a Windows path or a
// doubled link ("to to Finance").
// A folder written as a path ("~/Documents/Then and Now") is taken whole.
bool holds_other_words(const TypedSentence& s, size_t from, size_t to) {
  const auto& tokens = s.tokens();
  const std::string_view text = s.span(from, to);
  if (text.find('\\') != std::string_view::npos) return true;
  if (text.size() >= 2 && text[1] == ':' && std::isalpha(static_cast<unsigned char>(text[0]))) return true;
  if (s.phrase_at(from, link_words(), to) > 0 || s.phrase_at(from, going_verbs(), to) > 0) return true;
  const bool path = tokens[from].is_path() && (text.starts_with('~') || text.starts_with('/'));
  if (!path && opens_a_clause(s, from, to)) return true;
  for (size_t at = from; at < to; ++at) {
    if (tokens[at].is(TokenKind::Arrow)) return true;
    if (path) continue;
    if (tokens[at].is(TokenKind::Mark) && (tokens[at].text == "," || tokens[at].text == ";")) return true;
    if (s.phrase_at(at, clause_words(), to) > 0) return true;
    const size_t verb = s.phrase_at(at, going_verbs(), to);
    if (verb > 0 && s.phrase_at(at + verb, link_words(), to) > 0) return true;
    if (tokens[at].lower == "and") {
      for (size_t next = at + 2; next < std::min(to, at + 5); ++next) {
        if (s.phrase_at(next, link_words(), to) > 0) return true;
      }
    }
  }
  return false;
}

size_t word_count(const TypedSentence& s, size_t from, size_t to) {
  return static_cast<size_t>(
      std::count_if(s.tokens().begin() + from, s.tokens().begin() + to, [](const Token& t) { return t.is(TokenKind::Word); }));
}

// A word typed in lower case, of letters a-z, that no dictionary holds ("frobnicate", "yeet").
bool is_unknown_lower_word(std::string_view word) {
  if (word.size() < 3 || !std::ranges::all_of(word, [](char c) { return c >= 'a' && c <= 'z'; })) return false;
  return !is_ordinary_word(word);
}

bool is_unknown_lower_word(const Token& t) { return is_unknown_lower_word(t.text); }

// Where what a rule takes holds a verb the grammar does not know, the sentence opening with none
// of its own: a verb of another doing before the last word ("copy invoices to Backup", "just
// shove invoices into …"), or, first and before an English link word, an unknown word in lower
// case ("frobnicate invoices into Finance"). A capital, quotes, digits or a verb of going after it
// ("zentrova invoices go to Finance") make it part of the keyword; before an arrow only a known
// verb is one.
std::optional<size_t> unknown_verb_at(const TypedSentence& s, size_t from, size_t to, bool plain_link) {
  if (word_count(s, from, to) < 2) return std::nullopt;
  const Token& first = s.tokens()[from];
  if (plain_link && first.is(TokenKind::Word) && !first.is_path() && is_unknown_lower_word(first)) return from;
  size_t last = to;
  while (last > from && !s.tokens()[last - 1].is(TokenKind::Word)) --last;
  for (size_t at = from; at + 1 < last; ++at) {
    if (s.phrase_at(at, other_verbs(), last) > 0) return at;
  }
  return std::nullopt;
}

// The first of a verb's own words ("should" of "invoices should be filed") or of the words that
// limit a rule ("only") in what a rule takes.
std::optional<size_t> auxiliary_at(const TypedSentence& s, size_t from, size_t to) {
  for (size_t at = from; at < to; ++at) {
    if (s.phrase_at(at, auxiliary_words(), to) > 0 || s.phrase_at(at, limiting_words(), to) > 0) return at;
  }
  return std::nullopt;
}

// A lower-case word no dictionary holds, where a keyword stands beside other words ("receipts
// blah", "invoices xyzzy"): a word the user may have mistyped, never stored unasked. A lone word,
// a capital, quotes or digits keep a name as written ("zentrova", "Zentrova invoices").
std::optional<std::string_view> unknown_word_in_keyword(const TypedSentence& s, size_t from, size_t to) {
  if (word_count(s, from, to) < 2) return std::nullopt;
  return unknown_word_at(s, from, to);
}

void find_unplaced(const TypedSentence& s, bool verb_position, bool plain_link, RuleSlots& slots) {
  if (const auto auxiliary = auxiliary_at(s, slots.what_first, slots.what_last)) {
    slots.unplaced_first = *auxiliary;
    slots.unplaced_last = slots.what_last;
  } else if (const auto verb = verb_position ? unknown_verb_at(s, slots.what_first, slots.what_last, plain_link)
                                             : std::nullopt) {
    slots.unplaced_first = *verb;
    slots.unplaced_last = *verb + 1;
  } else if (const auto unknown = unknown_word_in_keyword(s, slots.what_first, slots.what_last)) {
    slots.unknown = *unknown;
  }
}

}  // namespace

std::optional<RuleSlots> read_rule_slots(const TypedSentence& s) {
  if (s.empty()) return std::nullopt;
  size_t at = s.first();
  const bool searching = s.phrase_at(at, find_verbs()) > 0;
  RuleSlots slots;
  bool sorting = false;
  if (const size_t verb = s.phrase_at(at, placing_verbs())) {
    slots.placing = slots.led = true;
    at += verb;
  } else if (const size_t keep = s.phrase_at(at, keeping_verbs())) {
    slots.led = true;
    at += keep;
  } else if (const size_t sort = s.phrase_at(at, sorting_verbs())) {
    slots.placing = sorting = true;
    at += sort;
  }
  if (at >= s.last()) return std::nullopt;
  auto link = going_link(s, at);
  if (!link && searching) return std::nullopt;
  if (!link) link = plain_link(s, at);
  if (!link || (sorting && !link->going && !is_destination_link(s.tokens()[link->first]))) return std::nullopt;
  slots.going = link->going;
  slots.what_first = after_opening(s, at, link->first);
  slots.what_last = keyword_end(s, slots.what_first, link->first);
  const bool arrow = s.tokens()[link->first].is(TokenKind::Arrow);
  const bool verb_position = at == s.first() && slots.what_first == at && (!link->going || arrow);
  find_unplaced(s, verb_position, !link->going, slots);
  size_t folder = link->last;
  if (folder < s.last() && (s.tokens()[folder].lower == "my" || s.tokens()[folder].lower == "the")) ++folder;
  size_t end = s.last();
  if (end > folder + 1) end -= s.phrase_before(end, folder_words(), folder + 1);
  if (is_own_place(s, folder, end)) return std::nullopt;
  slots.folder_first = folder;
  slots.folder_last = end;
  slots.misread = folder >= end || is_blank_folder(s, folder, end) || holds_other_words(s, folder, end);
  return slots;
}

std::optional<std::string_view> unknown_word_at(const TypedSentence& s, size_t from, size_t to) {
  for (size_t at = from; at < to; ++at) {
    const Token& token = s.tokens()[at];
    if (!token.is(TokenKind::Word) || rule_kind_of(token.text)) continue;
    for (const auto part : std::views::split(token.text, '/')) {
      const std::string_view word(part.begin(), part.end());
      if (is_unknown_lower_word(word) || s.phrase_at(at, vague_words(), to) > 0) return word;
    }
  }
  return std::nullopt;
}

}  // namespace quorvel
