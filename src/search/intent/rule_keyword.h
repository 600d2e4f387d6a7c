// The keyword of a rule sentence: the word or words a file must carry for the rule to take it,
// read from what the sentence says before its destination ("Tax stuff" is tax, "Amazon orders"
// Amazon, "Invoices from Tidewater" Tidewater), and whether it says which files at all. Pure; the
// rule-sentence parser and the typed-request reader call it from any thread.
#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// The keyword of the sentence's keyword part `part`, a view into `sentence`, in the letter case
// typed: the party or topic after a relation word, without leading words ("my", "all"), trailing
// filler ("files", "stuff", "documents") or a kind of document after a party ("statements"); a
// keyword typed in quotes is taken as written.
std::string read_rule_keyword(std::string_view part, std::string_view sentence);

// Whether the keyword part, unquoted, joins several keywords ("receipts and invoices", "bills,
// letters", "tax & pay"): one rule holds one keyword.
bool joins_keywords(std::string_view part, std::string_view sentence);

// False for a keyword that names no files: empty, only leading, filler or the sentence's own
// words ("goes"), a standard
// folder (a place files come from), or a condition on age or size ("older than 30 days").
bool keyword_names_files(std::string_view keyword);

// Whether the keyword names a company, client or person: written with a capital letter and no
// kind of document or file ("Acme" is a party, "tax", "Tax", "Invoices" or "Bills" a topic).
bool names_a_party(std::string_view keyword);

}  // namespace quorvel
