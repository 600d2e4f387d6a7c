// The shape of a name no company, institution or person bears: a period, a version or a number,
// or words of a document's sort or state ("2025.Q1", "v1.2 drafts", "Payslips"). Company discovery
// and the client and project folders found on disk both refuse such names. Pure; any thread.
#pragma once

#include <string_view>

namespace quorvel {

// True when every word of the name (runs of letters and digits, any script) is a number, a
// version ("v1"), a period ("Q1", "H2", "FY2025", "2025Q1", "3rd"), or, in the singular or
// plural, a word of a document's sort or state: a category's or kind's display or folder word
// ("payslips", "tax") or one of no_party_words ("drafts", "final", "march"). A name with no
// word at all is no party's either.
bool names_no_party(std::string_view name);

}  // namespace quorvel
