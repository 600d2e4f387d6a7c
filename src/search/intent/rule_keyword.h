// The keyword of a rule sentence: the word or words a file must carry for the rule to take it,
// read from what the sentence says before its destination ("Tax stuff" is tax, "Amazon orders"
// Amazon, "Invoices from Tidewater" Tidewater), and whether it says which files at all. Pure; the
// rule-sentence parser and the typed-request reader call it from any thread.
#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// What a rule takes: the word or words its files carry and, when the sentence names one beside
// them, the kind of file (rule_kind_of; empty for any kind).
struct RuleWhat {
  std::string keyword;
  std::string kind;
};

// What the sentence's keyword part `part`, a view into `sentence`, names, the keyword in the
// letter case typed: the party or topic after a relation word, without leading words ("my",
// "all"), trailing filler ("files", "stuff", "documents") or a kind of document after a party
// ("statements"). A kind of file before "of" or a relation word ("videos of the kids") or after
// the keyword ("W-2 forms") is the rule's kind; named alone ("videos") it stays the keyword. A
// keyword typed in quotes is taken as written.
RuleWhat read_rule_what(std::string_view part, std::string_view sentence);

// Whether the keyword part, unquoted, joins several keywords ("receipts and invoices", "bills,
// letters", "tax & pay"): one rule holds one keyword.
bool joins_keywords(std::string_view part, std::string_view sentence);

// False for a keyword that names no files: empty, only leading, filler or the sentence's own
// words ("goes"), a standard folder (a place files come from), a condition on age or size
// ("older than 30 days"), or one holding what is done with files ("pause sorting invoices").
bool keyword_names_files(std::string_view keyword);

// Whether the keyword names a company, client or person: written with a capital letter and no
// kind of document or file ("Acme" is a party, "tax", "Tax", "Invoices" or "Bills" a topic).
bool names_a_party(std::string_view keyword);

}  // namespace quorvel
