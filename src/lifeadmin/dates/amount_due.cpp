#include "lifeadmin/dates/amount_due.h"

#include <algorithm>
#include <array>
#include <deque>
#include <iterator>
#include <vector>

#include "lifeadmin/dates/amount_patterns.h"
#include "lifeadmin/dates/text_pieces.h"
#include "util/regex.h"
#include "util/text/ascii_text.h"
#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

// The pattern that reads the amount after a phrase, with its groups looked up by name.
struct AmountAfterPhrase {
  Regex pattern;
  size_t neg, num, grouped, rest;
  size_t currencies[4];

  AmountAfterPhrase()
      : pattern(fill_placeholders(kAmountAfterPhraseTemplate,
                                  {fill_placeholders(kCurrencyGroupTemplate, {"c1"}),
                                   fill_placeholders(kCurrencyGroupTemplate, {"c2"}),
                                   fill_placeholders(kCurrencyGroupTemplate, {"c3"}),
                                   fill_placeholders(kCurrencyGroupTemplate, {"c4"})})),
        neg(pattern.group_number("neg")),
        num(pattern.group_number("num")),
        grouped(pattern.group_number("grouped")),
        rest(pattern.group_number("rest")),
        currencies{pattern.group_number("c1"), pattern.group_number("c2"), pattern.group_number("c3"),
                   pattern.group_number("c4")} {}
};

const AmountAfterPhrase& amount_after_phrase() {
  static const AmountAfterPhrase compiled;
  return compiled;
}

bool is_numeric_piece(std::string_view piece) {
  return !piece.empty() && piece.size() <= 2 &&
         std::all_of(piece.begin(), piece.end(), [](char c) { return (c >= '0' && c <= '9') || c == ',' || c == '.'; }) &&
         std::any_of(piece.begin(), piece.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<uint64_t> number_word_value(std::string_view word) {
  for (const NumberWord& entry : kNumberWords) {
    if (entry.word == word) return entry.value;
  }
  return std::nullopt;
}

std::optional<uint64_t> scale_word_value(std::string_view word) {
  for (const NumberWord& entry : kScaleWords) {
    if (entry.word == word) return entry.value;
  }
  return std::nullopt;
}

// Folds the words into a running total and group; false for an unknown word or an overflow.
bool add_number_words(std::string_view words, uint64_t& total, uint64_t& group, bool& read_any) {
  size_t from = 0;
  while (from <= words.size()) {
    size_t end = words.find_first_of(" -", from);
    if (end == std::string_view::npos) end = words.size();
    const std::string_view word = words.substr(from, end - from);
    from = end + 1;
    if (word.empty() || word == "and") continue;
    read_any = true;
    if (auto value = number_word_value(word)) {
      if (__builtin_add_overflow(group, *value, &group)) return false;
    } else if (word == "hundred") {
      if (__builtin_mul_overflow(group == 0 ? 1 : group, uint64_t{100}, &group)) return false;
    } else if (auto scale = scale_word_value(word)) {
      uint64_t scaled = 0;
      if (__builtin_mul_overflow(group == 0 ? 1 : group, *scale, &scaled)) return false;
      if (__builtin_add_overflow(total, scaled, &total)) return false;
      group = 0;
    } else {
      return false;
    }
  }
  return true;
}

bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A currency code counts only as a word of its own: "EUROPA HOUSE" names no euros, "250USD" does.
bool names_code(std::string_view text, std::string_view code) {
  for (size_t at = text.find(code); at != std::string_view::npos; at = text.find(code, at + 1)) {
    const size_t end = at + code.size();
    if ((at == 0 || !is_ascii_letter(text[at - 1])) && (end == text.size() || !is_ascii_letter(text[end]))) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string_view> document_currency_sign(std::string_view text) {
  static const Regex rupee_word(kRupeeWordPattern);
  if (text.find("₹") != std::string_view::npos || rupee_word.search(text)) return "₹";
  if (text.find('$') != std::string_view::npos || names_code(text, "USD")) return "$";
  if (text.find("€") != std::string_view::npos || names_code(text, "EUR")) return "€";
  if (text.find("£") != std::string_view::npos || names_code(text, "GBP")) return "£";
  return std::nullopt;
}

namespace {

// The sign shown for a currency word or sign as written; none for a currency without one.
std::optional<std::string_view> currency_sign(std::string_view written) {
  std::string word = ascii_lower(written);  // the currency words are ASCII; the signs have no case
  if (word.ends_with('.')) word.pop_back();
  struct Signed {
    std::string_view word, sign;
  };
  static constexpr std::array<Signed, 10> kSigned = {{{"₹", "₹"}, {"rs", "₹"}, {"inr", "₹"}, {"$", "$"},
                                                      {"usd", "$"}, {"us$", "$"}, {"€", "€"}, {"eur", "€"},
                                                      {"£", "£"}, {"gbp", "£"}}};
  for (const Signed& entry : kSigned) {
    if (entry.word == word) return entry.sign;
  }
  return std::nullopt;
}

// The currency written at the number: the first currency group that took part.
struct NumberCurrency {
  size_t group = 0;
  std::optional<std::string_view> sign;  // none: kept as written
};

std::optional<NumberCurrency> number_currency(const RegexMatch& match, const AmountAfterPhrase& after) {
  for (size_t group : after.currencies) {
    if (match.has(group)) return NumberCurrency{group, currency_sign(match.group(group))};
  }
  return std::nullopt;
}

// An amount in a currency the program has no sign for, as written: the currency and the number
// in their order ("1.234,56 R$", "CHF 99.90"); a currency in brackets before the number follows it.
std::string as_written(const RegexMatch& match, const AmountAfterPhrase& after, size_t currency_group) {
  const std::string_view number = match.group(after.num);
  const std::string_view currency = match.group(currency_group);
  const bool next_to_number = currency_group == after.currencies[2] || currency_group == after.currencies[3];
  if (!next_to_number) return std::string(number) + " " + std::string(currency);
  const char* from = std::min(number.data(), currency.data());
  const char* to = std::max(number.data() + number.size(), currency.data() + currency.size());
  return std::string(from, to);
}

// A number grouped by dots, spaces or apostrophes, or with a decimal comma, written as every other
// amount is shown: thousands commas and a decimal point ("1.234,56" -> "1,234.56", "1'234" ->
// "1,234", "1250,00" -> "1,250.00").
std::string comma_grouped(std::string_view grouped) {
  const char before_decimals = grouped.size() > 3 ? grouped[grouped.size() - 3] : '\0';
  const bool has_decimals = before_decimals == ',' || before_decimals == '.';
  const std::string_view whole = has_decimals ? grouped.substr(0, grouped.size() - 3) : grouped;
  std::string digits;
  std::copy_if(whole.begin(), whole.end(), std::back_inserter(digits), [](char c) { return c >= '0' && c <= '9'; });
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  if (has_decimals) out += "." + std::string(grouped.substr(grouped.size() - 2));
  return out;
}

// The number in the one form every amount is shown in: thousands commas and a decimal point
// ("1.234,56" -> "1,234.56", "98,40" -> "98.40"); a comma before three digits groups thousands
// ("€12,500"), since a decimal comma comes before cents; none for "1,234,56", no number at all.
std::optional<std::string> one_form(std::string_view number, bool grouped) {
  if (grouped) return comma_grouped(number);
  if (number.find('.') != std::string_view::npos) return std::string(number);
  const size_t comma = number.rfind(',');
  if (comma == std::string_view::npos) return std::string(number);
  const size_t decimals = number.size() - comma - 1;
  const bool one_comma = number.find(',') == comma;
  if (decimals == 2) {
    if (!one_comma) return std::nullopt;
    return comma_grouped(number);  // a decimal comma
  }
  return std::string(number);
}

bool is_zero(std::string_view number) {
  return std::none_of(number.begin(), number.end(), [](char c) { return c >= '1' && c <= '9'; });
}

// What one phrase match leads to: pass over it, or end the search with an answer (possibly none).
struct PhraseOutcome {
  bool accepted = false;
  std::optional<std::string> amount;
};

PhraseOutcome read_after_phrase(std::string_view window, std::optional<std::string_view> document_sign,
                                std::optional<uint64_t> words_value) {
  static const Regex table_row(kTableRowPattern);
  static const Regex cut_number(kCutNumberPattern);
  const AmountAfterPhrase& after = amount_after_phrase();
  const auto match = after.pattern.find(window);  // anchored: the window is a subject of its own
  if (!match) return {};
  const std::string_view rest = match->group(after.rest);
  if (table_row.search(rest) || rest.starts_with('%')) return {};
  // Only part of a number was read ("1.23" of "1.234,56", "1,234" of "1,234.567"): no amount
  // is better than a wrong one.
  if (cut_number.search(rest)) return {};
  const std::optional<NumberCurrency> own = number_currency(*match, after);
  const auto written = one_form(match->group(after.num), match->has(after.grouped));
  if (!written) return {};
  std::string number = *written;
  std::string sign;
  if (own && !own->sign) {
    if (match->has(after.neg) || is_zero(number)) return {true, std::nullopt};
    return {true, as_written(*match, after, own->group)};
  }
  if (own) {
    sign = *own->sign;
    // Cents always show two digits ("GBP 75.5" -> "£75.50").
    if (const size_t point = number.find('.'); point != std::string::npos && number.size() - point == 2) number += '0';
  } else if (const size_t point = number.find('.'); point != std::string_view::npos) {
    if (number.size() - point - 1 != 2) return {};
    sign = document_sign.value_or("");
  } else if (words_value && written_number_equals(number, *words_value)) {
    sign = document_sign.value_or("₹");
  } else {
    return {};
  }
  if (match->has(after.neg) || is_zero(number)) return {true, std::nullopt};
  std::string_view shown = number;
  if (shown.ends_with(".00")) shown.remove_suffix(3);
  return {true, sign + std::string(shown)};
}

}  // namespace

std::optional<std::string> shown_figure(std::string_view window, std::optional<std::string_view> document_sign,
                                        std::optional<uint64_t> words_value) {
  const PhraseOutcome outcome = read_after_phrase(flatten_text(window), document_sign, words_value);
  return outcome.accepted ? outcome.amount : std::nullopt;
}

namespace {

std::optional<std::string> confirmed_words_amount(std::string_view text, uint64_t value) {
  static const Regex number(kNumberPattern);
  std::optional<std::string> confirmed;
  number.for_each(text, [&](const RegexMatch& m) {
    if (written_number_equals(m.group(0), value)) confirmed = "₹" + indian_grouping(value);
    return !confirmed;
  });
  return confirmed;
}

}  // namespace

std::optional<uint64_t> amount_in_words(std::string_view text) {
  static const Regex pattern(kAmountInWordsPattern);
  const auto match = pattern.find(text);
  if (!match) return std::nullopt;
  const std::string words = lower_case(match->group(1));
  uint64_t total = 0;
  uint64_t group = 0;
  bool read_any = false;
  if (!add_number_words(words, total, group, read_any)) return std::nullopt;
  uint64_t sum = 0;
  if (!read_any || __builtin_add_overflow(total, group, &sum) || sum == 0) return std::nullopt;
  return sum;
}

std::string indian_grouping(uint64_t value) {
  const std::string digits = std::to_string(value);
  if (digits.size() <= 3) return digits;
  const std::string_view head(digits.data(), digits.size() - 3);
  std::string out;
  for (size_t i = 0; i < head.size(); ++i) {
    if (i > 0 && (head.size() - i) % 2 == 0) out += ',';
    out += head[i];
  }
  return out + ',' + digits.substr(digits.size() - 3);
}

std::string join_split_digits(std::string_view text) {
  std::vector<std::string_view> pieces;
  for (size_t from = 0;;) {
    const size_t space = text.find(' ', from);
    pieces.push_back(text.substr(from, space == std::string_view::npos ? std::string_view::npos : space - from));
    if (space == std::string_view::npos) break;
    from = space + 1;
  }
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < pieces.size();) {
    size_t run = i;
    while (run < pieces.size() && is_numeric_piece(pieces[run])) ++run;
    if (i > 0) out += ' ';
    if (run - i >= 3) {
      for (size_t k = i; k < run; ++k) out += pieces[k];
      i = run;
    } else {
      out += pieces[i++];
    }
  }
  return out;
}

std::optional<std::string> amount_in_words_shown(std::string_view text) {
  const std::string joined = join_split_digits(flatten_text(text));
  const std::optional<uint64_t> value = amount_in_words(joined);
  if (!value) return std::nullopt;
  return confirmed_words_amount(joined, *value);
}

}  // namespace quorvel
