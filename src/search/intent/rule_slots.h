// The slots of a rule sentence in the typed-sentence grammar: an optional verb (placing, keeping
// or sorting files), what the rule takes (opened by "anything about" and the like), the link
// (a verb of going with its link word, an arrow, or a link word alone) and the folder. Pure; any
// thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "search/intent/typed_sentence.h"

namespace quorvel {

struct RuleSlots {
  size_t what_first = 0;  // the keyword part: tokens [what_first, what_last)
  size_t what_last = 0;
  size_t folder_first = 0;  // the folder: tokens [folder_first, folder_last)
  size_t folder_last = 0;
  bool placing = false;  // a verb that places or sorts files opened it ("put", "sort … into")
  bool led = false;      // a verb that places or keeps files opened it ("put", "keep")
  bool going = false;    // a verb of going or an arrow links the two ("goes to", "->")
  bool misread = false;  // the folder slot holds words no folder's name holds (a second clause)
  // Words the grammar cannot place, tokens [unplaced_first, unplaced_last) (empty when every word
  // has its slot): a verb it does not know where a verb stands ("shove invoices into …") or a
  // verb's own words left before the link ("invoices should be filed under …"), a word that
  // limits it ("only") or, beside other words, an unknown word ("receipts blah").
  size_t unplaced_first = 0;
  size_t unplaced_last = 0;
  std::string_view unknown;  // else a word of the keyword part no dictionary holds ("blah"); empty when none
};

// None when the core is no rule: no link, a search or an organise verb with no word of going
// ("find invoices in Downloads", "tidy up pdfs in Downloads"), or a folder that is the files'
// own place ("into the right folders").
std::optional<RuleSlots> read_rule_slots(const TypedSentence& sentence);

// The first word of tokens [from, to), a path's parts each a word, that is a vague word ("blah")
// or a lower-case word of letters a-z no dictionary holds
// ("qwop"), paths, quoted words and kinds of file ("pdfs") passed over; none when every word is known or
// written as a name.
std::optional<std::string_view> unknown_word_at(const TypedSentence& sentence, size_t from, size_t to);

}  // namespace quorvel
