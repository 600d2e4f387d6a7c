/*
 * Turns the indexed folders into the short list of names the model may choose from. Each entry is
 * reduced to its names below the home and tested by depth, root and wording, then dropped if it
 * lies in a project, the archive or a company's folder. The survivors are joined to text, freed of
 * duplicates, cut to the limit with the shallowest kept, and put back in byte order.
 */
#include "ai/folder_candidates.h"

#include <algorithm>

#include "ai/folder_candidate_names.h"
#include "util/home_path.h"
#include "util/standard_folders.h"
#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxCandidates = 80;

bool contains(const auto& table, std::string_view word) {
  return std::find(table.begin(), table.end(), word) != table.end();
}

// One letter or space is enough to make it false: "2024-05" counts as a date, "2024 Taxes" does
// not.
bool is_date_name(std::string_view name) {
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_'; });
}

// The names of `path` below `home` (whole components); none when it does not lie below it.
std::optional<std::vector<std::string>> names_below(const fs::path& path, const fs::path& home) {
  // For a path outside the home the relative form would begin with "..", so this test must come
  // first.
  if (!path_is_within(path, home)) return std::nullopt;
  std::vector<std::string> names;
  for (const auto& part : path.lexically_relative(home)) {
    // The home itself gives "." and a trailing slash gives an empty part; neither is a name.
    if (!part.empty() && part != ".") names.push_back(utf8::lossy(part.native()));
  }
  return names;
}

// An empty folder (no archive, a company without a folder) holds nothing.
bool lies_within(const fs::path& path, const fs::path& folder) { return !folder.empty() && path_is_within(path, folder); }

// The user's documents, pictures, music and videos folders directly in the home, as the desktop
// names them ("Dokumente", "Bilder").
std::vector<std::string> own_library_names(const fs::path& home) {
  const StandardFolders standard = read_standard_folders(home);
  std::vector<std::string> names;
  for (StandardFolder folder : {StandardFolder::Documents, StandardFolder::Pictures, StandardFolder::Music,
                                StandardFolder::Videos}) {
    // Candidates are matched by their first name below the home, so a library nested deeper or
    // kept elsewhere cannot serve as a root.
    if (standard[folder].parent_path() == home) names.push_back(utf8::lossy(standard[folder].filename().native()));
  }
  return names;
}

bool admitted(const std::vector<std::string>& names, const std::vector<std::string>& own_libraries) {
  if (names.size() != 2 && names.size() != 3) return false;
  if (!contains(kCandidateRoots, names.front()) && !contains(own_libraries, names.front())) return false;
  for (const auto& name : names) {
    if (name.starts_with('.') || is_date_name(name)) return false;
  }
  if (is_generic_folder_name(names.back())) return false;
  // "Photos" passes only as the middle of three names: Pictures/Photos/Trips is admitted, while
  // Pictures/Photos already failed on its last name.
  return !is_generic_folder_name(names[1]) || names[1] == "Photos";
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const auto& name : names) text += (text.empty() ? "" : "/") + name;
  return text;
}

}  // namespace

KnownFolderIndex load_candidate_index(const fs::path& home, const fs::path& archive) {
  return load_known_folder_index(home, archive.empty() ? std::vector<fs::path>{} : std::vector<fs::path>{archive});
}

bool is_generic_folder_name(std::string_view name) { return contains(kGenericFolderNames, lower_case(utf8::lossy(name))); }

std::vector<std::string> folder_candidates(const std::vector<FolderEntry>& folders, const fs::path& home,
                                           const std::vector<CompanyContext>& companies, const fs::path& archive) {
  const std::vector<std::string> own_libraries = own_library_names(home);
  std::vector<std::string> found;
  for (const FolderEntry& folder : folders) {
    const auto names = names_below(folder.path, home);
    // The null test has to stand first, since admitted() reads the names.
    if (!names || !admitted(*names, own_libraries) || folder.in_project) continue;
    if (lies_within(folder.path, archive)) continue;
    if (std::any_of(companies.begin(), companies.end(),
                    [&](const CompanyContext& company) { return lies_within(folder.path, expand_home_path(company.path, home)); })) {
      continue;
    }
    found.push_back(joined(*names));
  }
  std::sort(found.begin(), found.end());
  // unique() drops only neighbours that are equal, so it depends on the sort before it.
  found.erase(std::unique(found.begin(), found.end()), found.end());
  // Being stable, this keeps byte order within each depth, so the cut is repeatable: of 62
  // two-name and 30 three-name folders, all 62 and the first 18 deeper ones stay.
  std::stable_sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
    return std::count(a.begin(), a.end(), '/') < std::count(b.begin(), b.end(), '/');
  });
  if (found.size() > kMaxCandidates) found.resize(kMaxCandidates);
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace quorvel
