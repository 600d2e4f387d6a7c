// The word lists of person-name recognition: the words that make a file name a personal
// document's, the phrases that make a text a business document, the words before a name label
// that make it someone else's name ("Father's Name"), and the words at which a name ends.
// Membership tests on lower-case words; pure, thread-safe.
#pragma once

#include <span>
#include <string_view>

namespace quorvel {

// "resume", "passport", "payslip" ...: a whole file-name word.
bool is_personal_document_word(std::string_view lower_word);
// "invoice", "gstin", "upi" ...: phrases looked for as substrings of lower-case text.
std::span<const std::string_view> business_document_markers();
// "father's", "company", "bank" ...: the word right before a name label.
bool is_name_label_word(std::string_view lower_word);
// "date", "address", "ltd" ...: a word at which a person's name ends.
bool is_person_stop_word(std::string_view lower_word);

// The whole tables, in table order.
std::span<const std::string_view> personal_document_words();
std::span<const std::string_view> name_label_words();
std::span<const std::string_view> person_stop_words();

}  // namespace quorvel
