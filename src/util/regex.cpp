// Compiles a pattern once and runs it over UTF-8 text through PCRE2's 8-bit interface, which this
// define has to select before pcre2.h is included. The searching methods all end in scan, which
// steps from match to match and asks a callback whether to go on; replace_all uses
// pcre2_substitute instead, under the same match limit. The compiled pattern is shared between
// threads, so the match data it writes to is kept per thread.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "util/regex.h"

#include <pcre2.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "util/utf8.h"

namespace quorvel {
namespace {

// Bounds the work of one search so that no text can stall a reader.
constexpr uint32_t kMatchLimit = 5'000'000;

struct MatchDataDeleter {
  void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};

// Match data reused by every search of this thread, grown to the largest pattern seen.
pcre2_match_data* thread_match_data(uint32_t pairs) {
  thread_local std::unique_ptr<pcre2_match_data, MatchDataDeleter> data;
  // Replacing the block frees the old one, so a pointer from an earlier call on this thread may be
  // left dangling.
  if (!data || pcre2_get_ovector_count(data.get()) < pairs) {
    data.reset(pcre2_match_data_create(pairs, nullptr));
  }
  return data.get();
}

std::string compile_error_text(int code) {
  PCRE2_UCHAR buffer[256];
  pcre2_get_error_message(code, buffer, sizeof buffer);
  return reinterpret_cast<const char*>(buffer);
}

}  // namespace

// Owns both PCRE2 objects; they start null, which the free functions accept.
struct Regex::Code {
  pcre2_code* pattern = nullptr;
  pcre2_match_context* context = nullptr;

  ~Code() {
    pcre2_match_context_free(context);
    pcre2_code_free(pattern);
  }
};

bool RegexMatch::has(size_t group) const {
  // Group n has its start at 2n and its end at 2n + 1: with two capture groups there are six
  // spans, and group 7 would need index 15.
  return 2 * group + 1 < spans_.size() && spans_[2 * group] != PCRE2_UNSET;
}

// The view points into the caller's subject, which has to outlive the match.
std::string_view RegexMatch::group(size_t group) const {
  if (!has(group)) return {};
  return subject_.substr(spans_[2 * group], spans_[2 * group + 1] - spans_[2 * group]);
}

Regex::Regex(std::string_view pattern) : code_(std::make_unique<Code>()) {
  int error = 0;
  PCRE2_SIZE offset = 0;
  code_->pattern = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                 PCRE2_UTF | PCRE2_UCP, &error, &offset, nullptr);
  if (code_->pattern == nullptr) {
    std::fprintf(stderr, "quorvel: pattern %.*s does not compile at %zu: %s\n", static_cast<int>(pattern.size()),
                 pattern.data(), static_cast<size_t>(offset), compile_error_text(error).c_str());
    std::abort();
  }
  pcre2_jit_compile(code_->pattern, PCRE2_JIT_COMPLETE);  // without JIT the interpreter still works
  pcre2_pattern_info(code_->pattern, PCRE2_INFO_CAPTURECOUNT, &capture_count_);
  code_->context = pcre2_match_context_create(nullptr);
  pcre2_set_match_limit(code_->context, kMatchLimit);
}

// Defined here because the header only declares Code, and unique_ptr needs the complete type to
// delete it.
Regex::~Regex() = default;

size_t Regex::group_number(std::string_view name) const {
  // PCRE2 expects a zero-terminated name, which a string_view need not be.
  const std::string terminated(name);
  const int number = pcre2_substring_number_from_name(code_->pattern, reinterpret_cast<PCRE2_SPTR>(terminated.c_str()));
  if (number < 0) {
    std::fprintf(stderr, "quorvel: pattern has no group named %s\n", terminated.c_str());
    std::abort();
  }
  return static_cast<size_t>(number);
}

bool Regex::search(std::string_view subject) const { return find(subject).has_value(); }

std::optional<RegexMatch> Regex::find(std::string_view subject, size_t from) const {
  std::optional<RegexMatch> first;
  scan(subject, from, [&](const RegexMatch& m) {
    first = m;
    return false;
  });
  return first;
}

void Regex::for_each(std::string_view subject, const std::function<bool(const RegexMatch&)>& visit) const {
  scan(subject, 0, visit);
}

std::vector<RegexMatch> Regex::find_all(std::string_view subject) const {
  std::vector<RegexMatch> all;
  scan(subject, 0, [&](const RegexMatch& m) {
    all.push_back(m);
    return true;
  });
  return all;
}

size_t Regex::count(std::string_view subject) const {
  size_t n = 0;
  scan(subject, 0, [&](const RegexMatch&) {
    ++n;
    return true;
  });
  return n;
}

// After an empty match the same place is tried once more for a match that is not empty, and only
// when that fails is one character skipped. An empty pattern on "é€" (2 + 3 bytes) therefore
// matches at 0, 2 and 5.
void Regex::scan(std::string_view subject, size_t from,
                 const std::function<bool(const RegexMatch&)>& visit) const {
  const auto* bytes = reinterpret_cast<PCRE2_SPTR>(subject.data());
  const uint32_t pairs = capture_count_ + 1;
  uint32_t check = 0;  // the subject's UTF-8 is checked by the first search only
  size_t start = from;
  bool after_empty = false;
  // Equal counts too: an empty match may lie at the very end.
  while (start <= subject.size()) {
    // Fetched anew each round, as visit may run a larger pattern on this thread and so replace the
    // block.
    pcre2_match_data* data = thread_match_data(pairs);
    const uint32_t options = check | (after_empty ? PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED : 0);
    const int rc = pcre2_match(code_->pattern, bytes, subject.size(), start, options, data, code_->context);
    check = PCRE2_NO_UTF_CHECK;
    if (rc == PCRE2_ERROR_NOMATCH && after_empty) {
      // Only the empty match fits here: move on by one whole character.
      if (start >= subject.size()) return;
      utf8::decode_next(subject, start);
      after_empty = false;
      continue;
    }
    if (rc < 0) return;  // no match, limit exceeded or invalid subject
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
    // Copies this pattern's pairs only, as a block grown for another pattern may hold more.
    const RegexMatch match(subject, std::vector<size_t>(ovector, ovector + 2 * pairs));
    if (!visit(match)) return;
    after_empty = match.start() == match.end();
    start = match.end();
  }
}

std::string Regex::replace_all(std::string_view subject, std::string_view replacement) const {
  const uint32_t options = PCRE2_SUBSTITUTE_GLOBAL | PCRE2_SUBSTITUTE_UNSET_EMPTY | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH;
  // A first guess at the size: 5,000 bytes get 7,516. If the result takes 10,000, the first round
  // fails with PCRE2_ERROR_NOMEMORY and reports 10,001, the terminating zero included, and the
  // second round fits.
  std::string out(subject.size() + subject.size() / 2 + 16, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    PCRE2_SIZE length = out.size();
    const int rc = pcre2_substitute(code_->pattern, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0,
                                    options, nullptr, code_->context,
                                    reinterpret_cast<PCRE2_SPTR>(replacement.data()), replacement.size(),
                                    reinterpret_cast<PCRE2_UCHAR*>(out.data()), &length);
    if (rc >= 0) {
      out.resize(length);
      return out;
    }
    if (rc != PCRE2_ERROR_NOMEMORY) break;
    out.assign(length, '\0');  // `length` now holds the size needed
  }
  return std::string(subject);
}

}  // namespace quorvel
