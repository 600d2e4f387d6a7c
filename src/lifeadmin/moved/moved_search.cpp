/*
 * Searches in two stages. The desktop index and the bounded walk first gather hits cheaply by name
 * or size, for all candidates at once. The hits are then sorted and freed of duplicates, and
 * HitMatcher tests them against each candidate, reading content only when a fingerprint has to be
 * compared. The clean-up has to come before the matcher is built, because the matcher counts names
 * to decide whether a name is unique.
 */
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "lifeadmin/moved/deadline_fingerprint.h"
#include "lifeadmin/moved/document_walk.h"
#include "lifeadmin/moved/moved_documents.h"
#include "util/paths/file_name_text.h"
#include "util/text/ascii_text.h"
#include "util/text/unicode_text.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// Applies to each query, so a candidate with a size can bring in up to twice as many hits.
constexpr size_t kDesktopSearchLines = 500;
constexpr size_t kWalkEntryLimit = 300'000;

// What the search looks for before any content is read.
struct SearchKeys {
  std::unordered_set<uint64_t> sizes;
  std::unordered_set<std::string> names;  // lower case
};

// The keys of all candidates are pooled, so a hit may have the size of one and the name of
// another; the matcher sorts that out. A size known only from the index is not a key, since such a
// candidate is matched by name.
SearchKeys search_keys(const std::vector<MissingDocument>& candidates) {
  SearchKeys keys;
  for (const MissingDocument& c : candidates) {
    if (c.size) keys.sizes.insert(static_cast<uint64_t>(*c.size));
    keys.names.insert(lower_case(file_name_text(c.path)));
  }
  return keys;
}

void ask_desktop_search(const std::vector<MissingDocument>& candidates, const fs::path& home,
                        const DesktopSearch& search, std::vector<std::string>& hits) {
  for (const MissingDocument& c : candidates) {
    for (std::string& hit : search.files_named(home, file_name_text(c.path), kDesktopSearchLines)) {
      hits.push_back(std::move(hit));
    }
    // The query by size is what can find a document that was renamed as well as moved.
    if (!c.size) continue;
    for (std::string& hit : search.files_of_size(home, static_cast<uint64_t>(*c.size), kDesktopSearchLines)) {
      hits.push_back(std::move(hit));
    }
  }
}

void walk_for_hits(const std::vector<fs::path>& roots, const SearchKeys& keys, std::vector<std::string>& hits) {
  walk_document_folders(roots, kWalkEntryLimit, [&](const fs::path& entry, const std::string& name,
                                                    const struct stat& info) {
    // The walk skips hidden folders but still reports hidden files, so they are dropped here.
    if (name.starts_with('.')) return;
    // Names are compared without letter case because a placeholder may match that way; the matcher
    // is stricter for a document without a fingerprint.
    if (keys.sizes.contains(static_cast<uint64_t>(info.st_size)) || keys.names.contains(lower_case(name))) {
      hits.push_back(entry.native());
    }
  });
}

// Fingerprints of hits, each computed once per search.
class FingerprintCache {
 public:
  explicit FingerprintCache(const CloudPlaceholders& placeholders) : placeholders_(placeholders) {}
  // A failed fingerprint is cached too, so an unreadable file is tried only once. The returned
  // reference stays valid as the map grows.
  const std::optional<FileFingerprint>& of(const std::string& path) {
    auto found = cache_.find(path);
    if (found == cache_.end()) found = cache_.emplace(path, deadline_file_fingerprint(path, placeholders_)).first;
    return found->second;
  }

 private:
  const CloudPlaceholders& placeholders_;
  std::unordered_map<std::string, std::optional<FileFingerprint>> cache_;
};

// Decides whether a hit is the document of a candidate. It keeps a reference to the placeholders,
// which must outlive it.
class HitMatcher {
 public:
  HitMatcher(const std::vector<std::string>& hits, const CloudPlaceholders& placeholders)
      : placeholders_(placeholders), fingerprints_(placeholders) {
    // Expects each path once: a file reported by both the index and the walk would otherwise count
    // twice and lose its unique name.
    for (const std::string& hit : hits) ++name_counts_[file_name_text(hit)];
  }

  bool matches(const MissingDocument& c, const std::string& hit) {
    if (hit == c.path) return false;
    struct stat info {};
    // The size is read afresh, as a hit from the desktop index may be gone or changed by now.
    if (::stat(hit.c_str(), &info) != 0) return false;
    const uint64_t hit_size = static_cast<uint64_t>(info.st_size);
    const std::string name = file_name_text(c.path);
    const std::string hit_name = file_name_text(hit);
    if (!c.fingerprint) {
      // A name alone is weak evidence: it must be unique among the hits and agree with any size
      // known for the document, or an unrelated file of that name would take over its records.
      const std::optional<int64_t> known_size = c.size ? c.size : c.indexed_size;
      if (known_size && static_cast<uint64_t>(*known_size) != hit_size) return false;
      return hit_name == name && name_counts_[hit_name] == 1;
    }
    // Comparing sizes first spares reading files that cannot match. The indexed size is not used
    // here, so a row with a fingerprint but no size finds nothing.
    if (!c.size || static_cast<uint64_t>(*c.size) != hit_size) return false;
    if (placeholders_.is_placeholder(hit)) return equals_ascii_ci(hit_name, name);  // never read
    const auto& fingerprint = fingerprints_.of(hit);
    return fingerprint && fingerprint->fingerprint == *c.fingerprint;
  }

 private:
  const CloudPlaceholders& placeholders_;
  FingerprintCache fingerprints_;
  std::map<std::string, size_t> name_counts_;
};

}  // namespace

std::vector<DeadlineMove> find_moved_documents(const std::vector<MissingDocument>& candidates,
                                               const std::vector<fs::path>& roots, const fs::path& home,
                                               const DesktopSearch& desktop_search,
                                               const CloudPlaceholders& placeholders) {
  // Without candidates neither the index nor the disk is touched.
  if (candidates.empty()) return {};
  std::vector<std::string> hits;
  ask_desktop_search(candidates, home, desktop_search, hits);
  walk_for_hits(roots, search_keys(candidates), hits);
  // Paths are ordered part by part, not as plain text: "a/b" comes before "a b/c", although a
  // space sorts before a slash.
  std::vector<fs::path> sorted(hits.begin(), hits.end());
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  hits.assign(sorted.begin(), sorted.end());

  HitMatcher matcher(hits, placeholders);
  std::vector<DeadlineMove> moves;
  for (const MissingDocument& c : candidates) {
    // The first match in path order wins, so identical copies give a repeatable choice. A hit is
    // not used up, so two deadlines of one document can both move to it.
    const auto hit = std::find_if(hits.begin(), hits.end(), [&](const std::string& h) { return matcher.matches(c, h); });
    if (hit != hits.end()) moves.push_back({c.path, c.id, *hit});
  }
  return moves;
}

}  // namespace quorvel
