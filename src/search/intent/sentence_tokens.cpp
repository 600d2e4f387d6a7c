#include "search/intent/sentence_tokens.h"

#include <algorithm>
#include <array>
#include <optional>

#include "util/text/decoration_char.h"
#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

// An opening quote and the quotes that may close it.
struct QuotePair {
  std::string_view open;
  std::array<std::string_view, 2> close;
};

// Brackets enclose as quotes do: "[receipts]" is receipts, "(Finance/Receipts)" that folder.
constexpr std::array<QuotePair, 14> kQuotes = {{
    {"\"", {"\"", "\u201d"}},
    {"\u201c", {"\u201d", "\""}},
    {"\u201e", {"\u201c", "\u201d"}},
    {"\u00ab", {"\u00bb", "\u00bb"}},
    {"\u2039", {"\u203a", "\u203a"}},
    {"\u2018", {"\u2019", "'"}},
    {"'", {"'", "\u2019"}},
    {"`", {"`", "`"}},
    {"(", {")", ")"}},
    {"[", {"]", "]"}},
    {"{", {"}", "}"}},
    {"\u300c", {"\u300d", "\u300d"}},
    {"\u300e", {"\u300f", "\u300f"}},
    {"\u3010", {"\u3011", "\u3011"}},
}};

// Quote characters and brackets that close nothing when they stand alone at a word's end.
constexpr std::array<std::string_view, 13> kClosingQuotes = {
    "\"", "\u201d", "\u00bb", "\u203a", "\u2019", "'", "`", ")", "]", "}", "\u300d", "\u300f", "\u3011"};

// The ways an apostrophe inside a word is typed besides "'": "Mum’s", "don‘t", "donʼt", "don´t",
// "don`t".
constexpr std::array<std::string_view, 5> kApostrophes = {"\u2019", "\u2018", "\u02bc", "\u00b4", "`"};

constexpr std::array<std::string_view, 7> kArrowHeads = {"\u2192", "\u21d2", "\u27f6", "\u27f9", "\u2794", "\u279c",
                                                         "\u21a6"};

// Marks that close a sentence or part it, never part of a word's end.
constexpr std::string_view kMarks = ",;:!?";

bool is_mark(char32_t c) { return c < 0x80 && kMarks.find(static_cast<char>(c)) != std::string_view::npos; }

char32_t char_at(std::string_view text, size_t pos, size_t* next = nullptr) {
  size_t after = pos;
  const char32_t c = utf8::decode_next(text, after);
  if (next) *next = after;
  return c;
}

// "->", "-->", "=>", "—>" and the arrow characters: the length of the arrow at `pos`, or 0.
size_t arrow_at(std::string_view text, size_t pos) {
  for (std::string_view head : kArrowHeads) {
    if (text.substr(pos).starts_with(head)) return head.size();
  }
  size_t end = pos;
  for (std::string_view dash : {"-", "=", "\u2014", "\u2013"}) {
    while (text.substr(end).starts_with(dash)) end += dash.size();
    if (end > pos) break;
  }
  if (end > pos && end < text.size() && text[end] == '>') return end + 1 - pos;
  return 0;
}

bool at_word_boundary(std::string_view text, size_t pos) {
  if (pos >= text.size()) return true;
  const char32_t c = char_at(text, pos);
  return is_white_space(c) || is_mark(c) || c == '.' || c == ')' || c == ']' || c == '}' || is_decoration(c);
}

// The quoted text opening at `pos`: the end of its closing quote, or none when nothing closes it.
// A straight apostrophe closes only at a word's end, so "Mum's" inside a quote is no end.
std::optional<Token> quoted_at(std::string_view text, size_t pos) {
  for (const QuotePair& pair : kQuotes) {
    if (!text.substr(pos).starts_with(pair.open)) continue;
    const size_t inner = pos + pair.open.size();
    for (size_t at = inner; at < text.size(); ++at) {
      for (std::string_view close : pair.close) {
        if (!text.substr(at).starts_with(close)) continue;
        if ((close == "'" || close == "\u2019") && !at_word_boundary(text, at + close.size())) continue;
        return Token{TokenKind::Quoted, text.substr(inner, at - inner), "", pos, at + close.size()};
      }
    }
    return std::nullopt;
  }
  return std::nullopt;
}

bool starts_quote(std::string_view text, size_t pos) {
  for (const QuotePair& pair : kQuotes) {
    if (text.substr(pos).starts_with(pair.open)) return true;
  }
  return false;
}

std::string lowered(std::string_view word) { return straight_apostrophes(lower_case(word)); }

class Tokenizer {
 public:
  explicit Tokenizer(std::string_view text) : text_(text) {}

  std::vector<Token> run() {
    while (pos_ < text_.size()) step();
    return std::move(tokens_);
  }

 private:
  void add(TokenKind kind, size_t start, size_t end) {
    Token token{kind, text_.substr(start, end - start), "", start, end};
    if (kind == TokenKind::Word) token.lower = lowered(token.text);
    tokens_.push_back(std::move(token));
  }

  void step() {
    size_t next = 0;
    const char32_t c = char_at(text_, pos_, &next);
    if (is_white_space(c)) {
      pos_ = next;
    } else if (const size_t arrow = arrow_at(text_, pos_)) {
      add(TokenKind::Arrow, pos_, pos_ + arrow);
      pos_ += arrow;
    } else if (starts_quote(text_, pos_)) {
      if (auto quoted = quoted_at(text_, pos_)) {
        pos_ = quoted->end;
        tokens_.push_back(std::move(*quoted));
      } else {
        add(TokenKind::Decoration, pos_, next);
        pos_ = next;
      }
    } else if (is_decoration(c)) {
      add(TokenKind::Decoration, pos_, next);
      pos_ = next;
    } else if (is_mark(c) || c == U'\u2026' ||
               (c == '.' && (next >= text_.size() || is_white_space(char_at(text_, next)) || is_mark(char_at(text_, next))))) {
      add(TokenKind::Mark, pos_, next);
      pos_ = next;
    } else {
      word();
    }
  }

  // A run up to white space or an arrow, then the marks, closing quotes and decorations at its
  // end peeled off as tokens of their own.
  void word() {
    const size_t start = pos_;
    size_t end = pos_;
    while (end < text_.size()) {
      size_t next = 0;
      const char32_t c = char_at(text_, end, &next);
      if (is_white_space(c) || arrow_at(text_, end) || is_decoration(c)) break;
      end = next;
    }
    pos_ = end;
    std::vector<Token> peeled;
    for (;;) {
      const size_t tail = peel(start, end);
      if (tail == end) break;
      const char32_t c = char_at(text_, tail);
      const bool quote = std::ranges::find(kClosingQuotes, text_.substr(tail, end - tail)) != kClosingQuotes.end();
      peeled.insert(peeled.begin(), Token{quote || is_decoration(c) ? TokenKind::Decoration : TokenKind::Mark,
                                          text_.substr(tail, end - tail), "", tail, end});
      end = tail;
    }
    if (end > start) add(TokenKind::Word, start, end);
    for (Token& token : peeled) tokens_.push_back(std::move(token));
  }

  // Where the last peelable piece of text_[start, end) begins, or `end` when none: a mark, a
  // closing quote or bracket that nothing in the word opened, or a run of full stops after a letter (the dots of
  // "~/Documents/.." are a folder's).
  size_t peel(size_t start, size_t end) const {
    if (end == start) return end;
    const std::string_view word = text_.substr(start, end - start);
    const size_t last = start + utf8::last_char_start(word);
    const char c = text_[last];
    if (kMarks.find(c) != std::string_view::npos || text_.substr(last, end - last) == "\u2026") return last;
    for (std::string_view quote : kClosingQuotes) {
      if (word.ends_with(quote) && !has_opener(word.substr(0, word.size() - quote.size()), quote)) {
        return end - quote.size();
      }
    }
    if (c == '.') {
      size_t dots = end;
      while (dots > start && text_[dots - 1] == '.') --dots;
      if (dots > start && text_[dots - 1] != '/' && (end - dots == 1 || end - dots >= 3)) return dots;
    }
    return end;
  }

  // An apostrophe inside a word ("Mum's") is the word's; a quote that closes one opened in the
  // word ("(“old”)") is too.
  static bool has_opener(std::string_view before, std::string_view quote) {
    if (quote == "'" || quote == "\u2019") return false;
    for (const QuotePair& pair : kQuotes) {
      if ((pair.close[0] == quote || pair.close[1] == quote) && before.find(pair.open) != std::string_view::npos) {
        return true;
      }
    }
    return false;
  }

  std::string_view text_;
  size_t pos_ = 0;
  std::vector<Token> tokens_;
};

}  // namespace

bool Token::is_path() const {
  if (kind != TokenKind::Word) return false;
  return text.find('/') != std::string_view::npos || text.find('\\') != std::string_view::npos ||
         text.starts_with('~') || text.starts_with('$');
}

std::vector<Token> tokenize_sentence(std::string_view typed) { return Tokenizer(typed).run(); }

std::string straight_apostrophes(std::string_view text) {
  std::string straight(text);
  for (std::string_view apostrophe : kApostrophes) {
    for (size_t at = 0; (at = straight.find(apostrophe, at)) != std::string::npos; ++at) {
      const bool inside = at > 0 && straight[at - 1] != ' ' && at + apostrophe.size() < straight.size() &&
                          !is_white_space(char_at(straight, at + apostrophe.size()));
      if (inside) straight.replace(at, apostrophe.size(), "'");
    }
  }
  return straight;
}

}  // namespace quorvel
