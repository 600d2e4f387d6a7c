// Regex: a compiled PCRE2 pattern for the fixed patterns of the program. Patterns are UTF-8 with
// Unicode-aware \b \w \d \s, JIT-compiled once and then shared read-only by every thread; hold
// one in a function-local static so it is built on first use. Subjects must be valid UTF-8
// (decode outside input with utf8::lossy first); an invalid subject, or a search that exceeds
// the match limit, is treated as "no match". A pattern that does not compile stops the process,
// since every pattern is a literal of the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// One match: byte spans of the whole match (group 0) and of each capture group.
class RegexMatch {
 public:
  RegexMatch(std::string_view subject, std::vector<size_t> spans)
      : subject_(subject), spans_(std::move(spans)) {}

  size_t start() const { return spans_[0]; }
  size_t end() const { return spans_[1]; }
  // Whether the group took part in the match (group 0 always does).
  bool has(size_t group) const;
  // The text of a group; empty when the group did not take part or does not exist.
  std::string_view group(size_t group) const;

 private:
  std::string_view subject_;
  std::vector<size_t> spans_;  // start, end per group; PCRE2_UNSET for a group that did not match
};

class Regex {
 public:
  // Compiles with UTF, UCP and JIT; `pattern` may start with inline options such as (?i).
  explicit Regex(std::string_view pattern);
  ~Regex();
  Regex(const Regex&) = delete;
  Regex& operator=(const Regex&) = delete;

  // True when the pattern matches anywhere in the subject.
  bool search(std::string_view subject) const;
  // The first match starting at or after byte `from` (a character boundary).
  std::optional<RegexMatch> find(std::string_view subject, size_t from = 0) const;
  // Calls `visit` for every non-overlapping match, left to right, until it returns false. After
  // an empty match the search moves on by one character.
  void for_each(std::string_view subject, const std::function<bool(const RegexMatch&)>& visit) const;
  // Every non-overlapping match, left to right.
  std::vector<RegexMatch> find_all(std::string_view subject) const;
  // Number of non-overlapping matches.
  size_t count(std::string_view subject) const;
  // Replaces every match; the replacement may name groups as $1 or ${1} (an unset group is
  // empty). When the search fails (limit exceeded, invalid subject) the subject is returned.
  std::string replace_all(std::string_view subject, std::string_view replacement) const;

  uint32_t capture_count() const { return capture_count_; }
  // The number of the capture group named `name` ((?P<name>...) or (?<name>...)), for
  // RegexMatch::group. A name the pattern does not have stops the process, like a pattern that
  // does not compile: names are literals of the program.
  size_t group_number(std::string_view name) const;

 private:
  void scan(std::string_view subject, size_t from, const std::function<bool(const RegexMatch&)>& visit) const;

  struct Code;
  std::unique_ptr<Code> code_;
  uint32_t capture_count_ = 0;
};

}  // namespace quorvel
