/*
 * Recognises folders by what they hold and what they are called, and gives each role a
 * destination, a reason and a confidence. detect_folder_role tries the roles in a fixed order and
 * returns the first that fits, so an earlier role takes a folder that would suit a later one too.
 * Most tests compare a count of extensions from the facts with the number of files. The keys role
 * also looks at the folder on disk and at signs that its keys are in use.
 */
#include "engine/folders/folder_role.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/folders/folder_plan_texts.h"
#include "engine/folders/live_use.h"
#include "engine/folders/workspace_folders.h"
#include "understand/devsmart/secret_kind.h"
#include "understand/kinds/file_name_parts.h"
#include "util/paths/file_name_text.h"
#include "util/paths/folder_entries.h"
#include "util/text/name_words.h"
#include "util/text/unicode_text.h"

namespace quorvel {
namespace {

constexpr std::string_view kKeysReason = "Holds {} keys, certificates or connection files — kept together, contents never read";
constexpr std::string_view kExportReason = "Looks like a data export you downloaded (e.g. from Instagram or Google)";
constexpr std::string_view kBackupReason = "Holds database dumps/backups";
constexpr std::string_view kDesignReason = "{} design source file(s) with their assets";
constexpr std::string_view kBrandReason = "A brand kit: logos and brand images";
constexpr std::string_view kIconReason = "{} icons — kept together as a set";
constexpr std::string_view kWebsiteReason = "HTML pages with their images, fonts and styles — a website or template";

bool has_any_word(std::string_view words, std::initializer_list<std::string_view> needles) {
  return std::any_of(needles.begin(), needles.end(), [&](auto n) { return contains_whole_word(words, n); });
}

// Matches inside words as well, so "backup" is found in "dbbackups"; has_any_word needs a whole
// word.
bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Regular files directly inside without an extension that look like keys by their name or start.
uint64_t count_extensionless_secrets(const std::filesystem::path& folder) {
  uint64_t count = 0;
  for (const auto& entry : list_folder_entries(folder)) {
    std::error_code error;
    // Links are not followed, so a link to a key elsewhere does not count as one held here.
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(entry, error))) continue;
    const std::string name = file_name_text(entry);
    if (!split_file_name(name).extension.empty()) continue;
    const auto size = std::filesystem::file_size(entry, error);
    if (sniff_secret_kind(entry, lower_case(name), "", error ? 0 : size)) ++count;
  }
  return count;
}

// Needs at least one key, and then either a telling word in the name or a share of 0.6: 2 keys
// among 10 files are enough in "server keys" but not in "server notes". Keys named by the SSH
// config or used in the shell drop from 94 to 60, because moving them breaks paths; the config is
// checked first.
std::optional<FolderRole> keys_role(const std::filesystem::path& folder, std::string_view words,
                                    const FolderFacts& facts, double n, const StandardFolders& standard) {
  const std::filesystem::path& home = standard.home();
  const uint64_t k = count_files_with_extensions(facts, {"pem", "ppk", "pub", "cer", "crt", "csr", "der", "rdp", "ovpn",
                                                         "p12", "pfx", "certsigningrequest", "mobileprovision", "jks",
                                                         "keystore"}) +
                     count_extensionless_secrets(folder);
  if (k == 0) return std::nullopt;
  if (!has_any_word(words, {"ssh", "keys", "key", "certs", "certificates", "credentials", "secrets", "pem"}) &&
      k / n < 0.6) {
    return std::nullopt;
  }
  FolderRole role{standard.place("Documents/Security").string(), "Keys & credentials", "", 94};
  if (referenced_by_ssh_config(folder, home)) {
    role.asking = AskingReason::keys_in_ssh_config;
    role.confidence = 60;
  } else if (mentioned_in_shell_history(folder, home)) {
    role.asking = AskingReason::keys_used_in_terminal;
    role.confidence = 60;
  } else {
    role.asking = AskingReason::secret;
  }
  // Only the secret case counts the keys here, and choose_branch adds its asking sentence. In the
  // other two cases that sentence is already the reason.
  role.reason = role.asking == AskingReason::secret ? fmt::format(fmt::runtime(kKeysReason), k)
                                                     : std::string(asking_sentence(*role.asking));
  return role;
}

}  // namespace

// Extensions are given in lower case without a dot, as the map's keys are. One listed twice would
// be counted twice.
uint64_t count_files_with_extensions(const FolderFacts& facts, std::initializer_list<std::string_view> extensions) {
  uint64_t total = 0;
  for (auto extension : extensions) {
    auto it = facts.per_extension.find(std::string(extension));
    if (it != facts.per_extension.end()) total += it->second;
  }
  return total;
}

// Compiled once, on the first call. Only the service names are tied to the start and need a
// separator after them; the rest match anywhere, as in "my-export-2".
const Regex& data_export_name_pattern() {
  static const Regex pattern(
      R"((?i)^(?:instagram|facebook|meta|twitter|x|linkedin|whatsapp|snapchat|tiktok|youtube|spotify|discord|telegram|reddit|google|takeout|pinterest|threads)[-_ ]|takeout|data[-_ ]?(?:export|download)|[-_ ]export[-_ ]?\d)");
  return pattern;
}

// The first group must fill the whole name apart from a number or year: "Photos (2)" matches,
// "Photos of Rome" does not. The second group needs only the beginning, so "photos from 2021 trip"
// matches.
const Regex& generic_folder_name_pattern() {
  static const Regex pattern(
      R"((?i)^(?:images?|photos?|pictures?|pics?|screenshots?|screen shots|downloads?|new folder|untitled folder|untitled|misc|miscellaneous|stuff|files|export|exports|temp|tmp|unsorted|random|camera|camera roll|dcim|iphone|android|whatsapp(?: images?| media)?|mobile|phone|saved|scans?|documents?|docs)(?:[\s_-]*(?:\(\d+\)|\d+|from \d{4}|\d{4}))?$|^(?:drive-download-|takeout|photos from \d{4}|onedrive_\d))");
  return pattern;
}

std::optional<FolderRole> detect_folder_role(const std::filesystem::path& folder, std::string_view name,
                                             const FolderFacts& facts, const StandardFolders& standard,
                                             const KnownFolderIndex& known) {
  const std::filesystem::path& home = standard.home();
  // At least 1, so the shares below never divide by zero; as a double it also keeps them from
  // being cut to whole numbers.
  const double n = static_cast<double>(std::max<uint64_t>(facts.file_count, 1));
  const std::string lname = lower_case(name);
  const std::string words = name_to_words(lname);
  auto count = [&](std::initializer_list<std::string_view> extensions) {
    return count_files_with_extensions(facts, extensions);
  };

  if (auto keys = keys_role(folder, words, facts, n, standard)) return keys;

  // A name alone can mislead, as "x-ray" fits the pattern too, so a file of a typical export
  // format is required.
  if (data_export_name_pattern().search(name) && count({"html", "json", "txt", "csv"}) > 0) {
    return FolderRole{standard.place("Documents/Backups").string(), "Data export", std::string(kExportReason), 85};
  }

  const uint64_t d = count({"sql", "dump", "bak", "sqlite", "sqlite3", "db", "mdb", "bson"});
  // One dump among 20 files is enough if the name says dump or backup; otherwise 0.6 of the files
  // must be databases.
  if (d > 0 && (d / n >= 0.6 || contains(lname, "dump") || contains(lname, "backup"))) {
    return FolderRole{standard.place("Documents/Backups").string(), "Database backup", std::string(kBackupReason), 84};
  }

  const uint64_t s = count({"fig", "psd", "psb", "ai", "eps", "sketch", "xd", "afdesign", "afphoto", "indd", "blend",
                            "c4d", "aep", "prproj", "procreate", "kra", "xcf", "cdr"});
  const uint64_t i = count({"png", "jpg", "jpeg", "svg", "webp", "gif", "ico", "icns"});
  // One source file is enough if images fill up the share: 1 psd and 5 png of 10 files reach 0.6.
  if (s > 0 && (s + i) / n >= 0.6) {
    return FolderRole{design_folder_destination(known.folders, standard).string(), "Design project",
                      fmt::format(fmt::runtime(kDesignReason), s), 84};
  }
  // Folders with design sources and this share have already returned above, so what arrives here
  // is made up of images.
  if (has_any_word(words, {"brand", "branding", "logo", "logos", "identity", "brand kit"}) && (s + i) / n >= 0.6) {
    return FolderRole{standard.place("Pictures/Brand Assets").string(), "Brand assets", std::string(kBrandReason), 84};
  }

  const bool named_icons = contains(lname, "icon") && i / n >= 0.7;
  // Without the name, four signs must agree: 15 files, 0.7 images, under 40000 bytes on average,
  // and at least half of the images in icon formats. With 16 images, 8 svg pass (16 <= 16) and 7
  // do not (16 > 14).
  const bool looks_like_icons = facts.file_count >= 15 && i / n >= 0.7 &&
                                static_cast<double>(facts.total_bytes) / n < 40000 &&
                                i <= 2 * count({"svg", "ico", "icns"});
  if (named_icons || looks_like_icons) {
    return FolderRole{standard.place("Pictures/Icons").string(), "Icon set", fmt::format(fmt::runtime(kIconReason), i), 84};
  }

  const uint64_t h = count({"html", "htm"});
  const uint64_t w = count({"png", "jpg", "jpeg", "svg", "gif", "webp", "css", "js", "json", "ttf", "otf", "woff",
                            "woff2", "ico"});
  // At least one page is needed, so a folder of plain images or scripts is no website.
  if (h > 0 && (h + w) / n >= 0.7) {
    const auto sites = find_workspace_child_named(known.folders, home, {"html", "websites", "sites", "static"});
    return FolderRole{(sites ? *sites : standard.place("Documents/Websites")).string(), "Website / template",
                      std::string(kWebsiteReason), 80};
  }
  return std::nullopt;
}

}  // namespace quorvel
