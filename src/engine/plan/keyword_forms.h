// The forms a rule's keyword is matched in: as written, and with its last word in the singular
// and in the plural, so that "Payslips" takes "payslip dec.txt" and "invoice" takes "invoices
// 2026.pdf". Pure; the rule route calls it from the organise run's thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// The forms of `words` (name_to_words of a keyword: lower-case words separated by single blanks),
// the words themselves first, each form once; empty for empty words.
std::vector<std::string> keyword_forms(std::string_view words);

}  // namespace quorvel
