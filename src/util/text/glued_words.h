// Names written with or without blanks between their words ("north star" and "northstar"):
// the run-of-adjacent-words test shared by brand matching, company keys in file names and
// company mentions in texts. Pure.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace quorvel {

// The words of a word text split at single blanks, empty pieces left out.
std::vector<std::string_view> split_words(std::string_view words);

// True when the words from `first` on, glued together without blanks, spell exactly `target`
// (words are never split: "northstarltd" does not spell "northstar").
bool glued_run_spells(std::span<const std::string_view> words, size_t first, std::string_view target);

}  // namespace quorvel
