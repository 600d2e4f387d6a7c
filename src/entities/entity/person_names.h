// Person-name recognition: the person a personal document belongs to, from its file name
// ("priya_mehta_resume.pdf", weak evidence) or from the start of its text ("Name of the Employee:
// PRIYA MEHTA", "Mr. Rahul Verma", strong evidence), never the user's own name and never from a
// business document. Candidate discovery calls it from any thread; pure apart from patterns
// compiled once on first use. Texts are valid UTF-8; offsets are in bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "util/regex.h"

namespace quorvel {

// The first character replaced by its Unicode upper case (perhaps several characters); "" stays "".
std::string capitalize_first(std::string_view word);

// True when the name's match key, or the match key of every one of its words, is an own-name key.
// Empty own keys match nothing.
bool matches_own_name(std::string_view name, std::span<const std::string> own_keys);

// Two to four leading words of the text, capitalised, ending at a stop word, at a word that is not
// all letters, or (from the third word on) at an ordinary word; none for fewer or more words.
std::optional<std::string> clean_person_name(std::string_view text);

struct FoundPerson {
  size_t offset = 0;  // byte offset of the name in the searched text
  std::string name;

  bool operator==(const FoundPerson&) const = default;
};

// The names after name labels in the window ("Patient Name – Meera Iyer"), in match order, leaving
// out labels preceded by a word such as "Father's" or "Company".
std::vector<FoundPerson> find_labelled_persons(std::string_view window);

// The names in a personal document's file-name words (lower-case, split at non-alphanumerics): each
// run of one to four words that are 3 bytes or longer, letters only, not ordinary and not
// personal-document words, capitalised; the user's own names left out.
std::vector<std::string> persons_from_file_name(std::span<const std::string> words, std::span<const std::string> own_keys);

// The person a document's text names: the earliest labelled (first 1,500 characters) or titled
// (first 600) name. None for a business document, for three or more distinct names, or for the
// user's own name.
std::optional<std::string> person_from_document(std::string_view text, std::span<const std::string> own_keys);

// A name label, an optional title, then group 1: two to four capitalised words on the same line.
const Regex& labelled_person_pattern();
// A title (Mr, Mrs, ...) then group 1: two or three capitalised words on the same line.
const Regex& titled_person_pattern();

}  // namespace quorvel
