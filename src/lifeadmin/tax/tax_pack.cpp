#include "lifeadmin/tax/tax_pack.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <set>

#include <fmt/format.h>

#include "app/log/app_log.h"
#include "engine/place/place_rule.h"
#include "lifeadmin/tax/document_now.h"
#include "lifeadmin/tax/unfinished_packs.h"
#include "platform/os_error.h"
#include "util/paths/file_name_text.h"
#include "util/paths/folder_entries.h"
#include "util/paths/real_path.h"
#include "util/paths/rename_to_free_name.h"
#include "util/paths/sanitize_file_name.h"
#include "util/standard_folders.h"
#include "util/utf8.h"
#include "util/uuid.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPacksFolder = "Documents/Tax packs";
// An archive being written carries this hidden name, so a pack cut short never carries a real name.
constexpr std::string_view kUnfinishedPrefix = ".quorvel-tax-pack-";
// libzip writes the archive under its name plus "." and six characters, and renames it when closed.
constexpr size_t kZipTemporarySuffix = 7;
constexpr const char* kIndexName = "Index.csv";
constexpr const char* kIndexHeader = "Date,Kind,From,File\n";
constexpr uint32_t kDeflateLevel = 6;
constexpr zip_uint32_t kRegularFileMode = 0100644;
constexpr uint64_t kLargestDocument = 4'294'967'296;  // 4 GiB
// A pack whose documents keep being moved while it is written is tried this many times.
constexpr int kMostWrites = 3;

std::string csv_field(std::string_view field) {
  std::string out = "\"";
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// Where packs are written, and where what a kill left of one is looked for: in the user's own
// documents folder, whatever the desktop calls it.
fs::path packs_folder(const fs::path& home) { return read_standard_folders(home).place(kPacksFolder); }

std::string short_label(const std::string& label) { return label.substr(0, label.find(" (")); }

// Local 1980-01-01 00:00, the earliest time a zip entry can carry.
time_t zip_epoch() {
  std::tm tm{};
  tm.tm_year = 80;
  tm.tm_mday = 1;
  return static_cast<time_t>(unix_from_local(tm));
}

Status set_entry_attributes(zip_t* archive, zip_int64_t index, time_t mtime) {
  const auto entry = static_cast<zip_uint64_t>(index);
  if (zip_set_file_compression(archive, entry, ZIP_CM_DEFLATE, kDeflateLevel) != 0 ||
      zip_file_set_external_attributes(archive, entry, 0, ZIP_OPSYS_UNIX, kRegularFileMode << 16) != 0 ||
      zip_file_set_mtime(archive, entry, mtime, 0) != 0) {
    return fail(zip_strerror(archive));
  }
  return {};
}

Status add_entry(zip_t* archive, const std::string& name, zip_source_t* source, time_t mtime) {
  if (source == nullptr) return fail(zip_strerror(archive));
  const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    zip_source_free(source);
    return fail(zip_strerror(archive));
  }
  return set_entry_attributes(archive, index, mtime);
}

Status add_document(zip_t* archive, const TaxDocument& document, const std::string& entry_name, time_t mtime) {
  struct stat info {};
  if (::stat(document.path.c_str(), &info) != 0) {
    return wrap("Couldn't read " + document.path, os_error(errno));
  }
  if (static_cast<uint64_t>(info.st_size) >= kLargestDocument) {
    return fail(fmt::format("{} is 4 GiB or larger, too large for a tax pack.", document.name));
  }
  return add_entry(archive, entry_name, zip_source_file(archive, document.path.c_str(), 0, -1), mtime);
}

// Writes the archive's entries and closes it; the index text must outlive zip_close.
Status write_archive(const fs::path& path, const std::vector<TaxDocument>& documents) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) {
    zip_error_t details;
    zip_error_init_with_code(&details, error);
    const std::string message = zip_error_strerror(&details);
    zip_error_fini(&details);
    return fail(message);
  }
  const time_t mtime = zip_epoch();
  const std::vector<std::string> names = tax_pack_entry_names(documents);
  const std::string index = tax_pack_index(documents, names);
  Status written;
  for (size_t i = 0; i < documents.size() && written; ++i) written = add_document(archive, documents[i], names[i], mtime);
  if (written) {
    written = add_entry(archive, kIndexName, zip_source_buffer(archive, index.data(), index.size(), 0), mtime);
  }
  if (written && zip_close(archive) == 0) return {};
  if (written) written = fail(zip_strerror(archive));  // the close failed: reading a document or writing
  zip_discard(archive);
  return written;
}

// The real packs folder, made when missing, when the place rule lets files be written there: a
// documents folder or packs folder that leads out of the home, by a link or a mount, is refused.
Result<fs::path> real_packs_folder(const fs::path& home) {
  const fs::path folder = packs_folder(home);
  const PlaceRoots roots(home);
  const auto refused = [&] {
    return fail(fmt::format("“{}” leads somewhere Quorvel doesn't write to, so no tax pack was written.",
                            utf8::lossy(folder.native())));
  };
  if (!place_for(folder.native(), PlaceUse::organize, roots)) return refused();
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return fail(fmt::format("Couldn't create {}: {}", utf8::lossy(folder.native()), error.message()));
  const std::optional<fs::path> real = real_path(folder);
  if (!real) return fail(fmt::format("Couldn't create {}", utf8::lossy(folder.native())));
  if (!place_for(real->native(), PlaceUse::organize, roots)) return refused();
  return *real;
}

// Whether `folder`, recorded as a real packs folder, still is one the place rule allows: no link
// or mount has since taken it elsewhere.
bool is_writable_packs_folder(const fs::path& folder, const PlaceRoots& roots) {
  return real_path(folder) == folder && place_for(folder.native(), PlaceUse::organize, roots).ok();
}

// Removes what a kill left of the recorded `archive`: the archive under its hidden name, and
// libzip's temporary beside it.
void remove_leftovers_of(const fs::path& archive) {
  const std::string name = file_name_text(archive);
  for (const fs::path& entry : list_folder_entries(archive.parent_path())) {
    const std::string entry_name = file_name_text(entry);
    const bool ours = entry_name == name || (entry_name.starts_with(name + ".") &&
                                             entry_name.size() == name.size() + kZipTemporarySuffix);
    struct stat info {};
    if (ours && ::lstat(entry.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::unlink(entry.c_str()) == 0) {
      write_app_log("tax pack: removed an unfinished archive " + utf8::lossy(entry.native()));
    }
  }
}

// After a failed write, each listed document that is gone is taken from where it is now. True when
// one was; a sentence naming a document that is nowhere known.
Result<bool> follow_moved_documents(std::vector<TaxDocument>& documents, AppState& state) {
  bool followed = false;
  DbGuard db = state.lock_db();
  for (TaxDocument& document : documents) {
    const std::optional<fs::path> now = document_now(*db, document.path);
    if (!now) {
      return fail(fmt::format("“{}” was moved or removed while the tax pack was made, so no pack was written.",
                              document.name));
    }
    if (now->native() == document.path) continue;
    document.path = now->native();
    followed = true;
  }
  return followed;
}

// The failure of a write, naming the first document that cannot be read (the archive library's
// own text names no file).
Error named_failure(const std::vector<TaxDocument>& documents, Error failure) {
  for (const TaxDocument& document : documents) {
    const int fd = ::open(document.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return wrap("Couldn't read “" + document.name + "”", os_error(errno));
    ::close(fd);
  }
  return failure;
}

// Writes the archive, reading documents moved meanwhile from their new places.
Status write_following_moves(const fs::path& archive, std::vector<TaxDocument> documents, AppState& state) {
  Status written = write_archive(archive, documents);
  for (int attempt = 1; !written && attempt < kMostWrites; ++attempt) {
    Result<bool> followed = follow_moved_documents(documents, state);
    if (!followed) return followed.error();
    if (!*followed) break;
    written = write_archive(archive, documents);
  }
  if (written) return {};
  return named_failure(documents, written.error());
}

}  // namespace

std::vector<std::string> tax_pack_entry_names(const std::vector<TaxDocument>& documents) {
  std::set<std::string> used;
  std::vector<std::string> names;
  for (const TaxDocument& d : documents) {
    std::string name = d.group + "/" + d.name;
    const size_t dot = d.name.rfind('.');
    for (int n = 2; used.contains(name); ++n) {
      name = dot == std::string::npos
                 ? fmt::format("{}/{} ({})", d.group, d.name, n)
                 : fmt::format("{}/{} ({}).{}", d.group, d.name.substr(0, dot), n, d.name.substr(dot + 1));
    }
    used.insert(name);
    names.push_back(std::move(name));
  }
  return names;
}

std::string tax_pack_index(const std::vector<TaxDocument>& documents, const std::vector<std::string>& entry_names) {
  std::string index = kIndexHeader;
  for (size_t i = 0; i < documents.size(); ++i) {
    const TaxDocument& d = documents[i];
    index += d.date + "," + csv_field(d.group) + "," + csv_field(d.vendor.value_or("")) + "," + csv_field(entry_names[i]) + "\n";
  }
  return index;
}

Result<std::string> build_tax_pack(AppState& state, const TaxPackRequest& request, const fs::path& home,
                                   const Clock& clock) {
  auto period = parse_tax_period(request.from, request.to);
  if (!period) return period.error();
  std::vector<TaxDocument> documents;
  {
    DbGuard db = state.lock_db();
    auto collected = collect_tax_documents(*db, period->first, period->second, clock);
    if (!collected) return collected.error();
    documents = std::move(*collected);
  }
  std::erase_if(documents, [&](const TaxDocument& d) {
    return std::find(request.exclude.begin(), request.exclude.end(), d.path) != request.exclude.end();
  });
  if (documents.empty()) return fail("No financial documents found for " + request.label);
  return write_tax_pack(documents, request.label, home, state);
}

Result<std::string> write_tax_pack(const std::vector<TaxDocument>& documents, const std::string& label,
                                   const fs::path& home, AppState& state) {
  auto folder = real_packs_folder(home);
  if (!folder) return folder.error();
  const fs::path unfinished = *folder / (std::string(kUnfinishedPrefix) + new_uuid_v4() + ".zip");
  if (Status noted = note_unfinished_pack(*state.lock_db(), unfinished); !noted) return noted.error();
  Status written = write_following_moves(unfinished, documents, state);
  const fs::path wanted = *folder / sanitize_file_name("Tax pack " + short_label(label) + ".zip");
  Result<fs::path> named = written ? rename_to_free_name(unfinished, wanted) : Result<fs::path>(written.error());
  if (!named) ::unlink(unfinished.c_str());
  forget_unfinished_pack(*state.lock_db(), unfinished);
  if (!named) return named.error();

  const std::string shown = utf8::lossy(named->native());
  write_app_log(fmt::format("tax pack: {} documents → {}", documents.size(), shown));
  return shown;
}

void remove_unfinished_tax_packs(const Database& db, const fs::path& home) {
  const PlaceRoots roots(home);
  for (const fs::path& archive : unfinished_packs(db)) {
    if (is_writable_packs_folder(archive.parent_path(), roots)) remove_leftovers_of(archive);
    forget_unfinished_pack(db, archive);
  }
}

}  // namespace quorvel
