/*
 * Converts three settings enumerations to their words and back, and words the error for an unknown
 * one. Each enumeration has one constant table, and the public functions are thin wrappers that
 * hand their table to shared templates. Both directions read the same rows, so a word that is
 * written out is also read back as the same value.
 */
#include "app/settings/settings_words.h"

#include <array>
#include <utility>

namespace quorvel {
namespace {

// The enumeration type and row count are deduced from the table. A value without a row gives an
// empty view, so a new enumerator needs a row here before it can be stored.
template <typename E, size_t N>
std::string_view word_of(const std::array<std::pair<E, std::string_view>, N>& table, E value) {
  for (const auto& [v, w] : table) {
    if (v == value) return w;
  }
  return {};
}

// The match is exact: "balanced" gives Mode::Balanced, while "Balanced" gives nullopt and leaves
// the caller to report it.
template <typename E, size_t N>
std::optional<E> value_of(const std::array<std::pair<E, std::string_view>, N>& table, std::string_view word) {
  for (const auto& [v, w] : table) {
    if (w == word) return v;
  }
  return std::nullopt;
}

// These words are what stored records hold, so changing one makes records with the old word
// unreadable for that field. Row order is also the order in which the error text lists the words.
constexpr std::array<std::pair<Mode, std::string_view>, 3> kModes{
    {{Mode::Review, "review"}, {Mode::Balanced, "balanced"}, {Mode::Automatic, "automatic"}}};
constexpr std::array<std::pair<DateLayout, std::string_view>, 4> kLayouts{{{DateLayout::Smart, "smart"},
                                                                          {DateLayout::Flat, "flat"},
                                                                          {DateLayout::Year, "year"},
                                                                          {DateLayout::YearMonth, "year_month"}}};
constexpr std::array<std::pair<Theme, std::string_view>, 3> kThemes{
    {{Theme::Auto, "auto"}, {Theme::Light, "light"}, {Theme::Dark, "dark"}}};

// Builds the list from the table, so the message follows any new row. For the theme word "blue" it
// ends in "expected one of `auto`, `light`, `dark`".
template <typename E, size_t N>
std::string unknown_word_text(const std::array<std::pair<E, std::string_view>, N>& table, std::string_view word) {
  std::string text = "unknown variant `" + std::string(word) + "`, expected one of ";
  for (size_t i = 0; i < N; ++i) {
    if (i > 0) text += ", ";
    text += "`" + std::string(table[i].second) + "`";
  }
  return text;
}

}  // namespace

std::string_view mode_word(Mode mode) { return word_of(kModes, mode); }
std::string_view date_layout_word(DateLayout layout) { return word_of(kLayouts, layout); }
std::string_view theme_word(Theme theme) { return word_of(kThemes, theme); }
std::optional<Mode> mode_from_word(std::string_view word) { return value_of(kModes, word); }
std::optional<DateLayout> date_layout_from_word(std::string_view word) { return value_of(kLayouts, word); }
std::optional<Theme> theme_from_word(std::string_view word) { return value_of(kThemes, word); }
std::string unknown_mode_text(std::string_view word) { return unknown_word_text(kModes, word); }
std::string unknown_date_layout_text(std::string_view word) { return unknown_word_text(kLayouts, word); }
std::string unknown_theme_text(std::string_view word) { return unknown_word_text(kThemes, word); }

}  // namespace quorvel
