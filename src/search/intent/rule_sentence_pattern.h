// The patterns that read a rule sentence ("Anything related to Acme goes inside my Clients/Acme
// folder"), and those that ready a typed text for them. Compiled once, shared read-only.
#pragma once

#include "util/regex.h"

namespace quorvel {

// Group 1 is the keyword, group 2 the destination; any arrow or preposition leads to the latter.
const Regex& rule_sentence_pattern();

// As rule_sentence_pattern, where a verb of going ("goes to", "belong in", "to go to") or an arrow leads to the
// destination: read first, so a keyword holding "in" or "to" ("tax in euros go to Tax") is whole.
const Regex& rule_sentence_verb_pattern();

// A keyword that names what sort of files before whom or what they concern ("Invoices from
// Tidewater"): group "party" is the part after the first relation word.
const Regex& keyword_party_pattern();

// What joins several keywords: "and", "or", "&", "+" or a comma.
const Regex& keyword_join_pattern();

// Words that open a wish rather than name files ("I want", "please", "from now on"), however many.
const Regex& rule_subject_pattern();

// Marks after the folder that close the sentence, not the folder's name: ",", ";", ":", "…",
// three full stops after a name.
const Regex& rule_trailing_marks_pattern();

// What closes the sentence without naming anything: a "please", "!" and "?" (a full stop is the
// sentence pattern's own: "~/Documents/.." ends in a folder).
const Regex& rule_closing_pattern();

// Every way of writing an arrow ("->", "→", "=>", "⇒", "—>"), with the blanks around it.
const Regex& rule_arrow_pattern();

// Where the keyword must stand, which names no file: "in the name", "in its title".
const Regex& rule_name_place_pattern();

// A question ("where are …", "what's …"), never a rule.
const Regex& rule_question_pattern();

// A verb that opens a search ("find …", "show …"): a search unless a verb of going or an arrow
// says where files go ("Find receipts go to Finance/Found").
const Regex& rule_search_verb_pattern();

// A folder text read past its folder or no folder's name: a second sentence ("… and payslips go
// to Work"), an arrow, a Windows path ("C:\Users\me"), or a doubled link ("to to Finance").
const Regex& rule_misread_folder_pattern();

// A verb that asks to place files now, with the blanks after it: "put", "move", "send", "place"
// and "drop" (group "placing") and those that keep files somewhere ("keep", "store", "archive":
// group "keeping") lead to any folder; the others ("sort", "tidy up") only with a word of going
// after them (else they name where files are: "tidy up pdfs in Downloads").
const Regex& rule_leading_verb_pattern();

}  // namespace quorvel
