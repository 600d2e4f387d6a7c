// The words that tell what a screenshot shows from its recognised text: code and error messages,
// or a payment confirmation. The default destination files such screenshots in a subfolder.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace quorvel {

// The 32 code and error terms and the 17 payment terms, lower case (screenshot_terms.cpp).
const std::vector<std::string_view>& code_and_error_terms();
const std::vector<std::string_view>& payment_terms();

// How many of the terms the lower-cased text holds, each counted once: a term with a blank as a
// substring; any other term as one of the text's words (runs of letters, digits and "₹"); failing
// that, a term made only of characters outside ASCII as a substring.
size_t count_terms(std::string_view lower_text, const std::vector<std::string_view>& words,
                   const std::vector<std::string_view>& terms);

// The words of a lower-cased text as count_terms wants them; they borrow from the text.
std::vector<std::string_view> term_words(std::string_view lower_text);

}  // namespace quorvel
