// The one tokenizer of typed sentences, shared by the request box and the rule command: words
// (apostrophes, dots and hyphens inside them kept: "Mum's", "v1.2", ".mp3", "Finance/Tax"), quoted
// or bracketed texts, arrows and closing marks, each with where it stands in the typed text. Emoji and stray
// quotes are decorations that say nothing. Pure; safe from any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

enum class TokenKind { Word, Quoted, Arrow, Mark, Decoration };

struct Token {
  TokenKind kind = TokenKind::Word;
  std::string_view text;  // as typed; for Quoted the text inside the quotes
  std::string lower;      // Word: lower-cased, curly apostrophes written straight; else empty
  size_t start = 0;       // where the token begins in the typed text (a Quoted one at its quote)
  size_t end = 0;         // where it ends (after a closing quote)

  bool is(TokenKind k) const { return kind == k; }
  // A word written as a path: it holds a slash or a backslash, or begins with "~" or "$".
  bool is_path() const;
};

// The tokens of `typed`, which must outlive them, in order.
std::vector<Token> tokenize_sentence(std::string_view typed);

// `text` with every apostrophe inside a word written "'" ("Mum’s", "donʼt" → "Mum's", "don't"),
// as a keyword is stored and a phrase table is written.
std::string straight_apostrophes(std::string_view text);

}  // namespace quorvel
