#include "lifeadmin/scan/flat_texts.h"

#include <sys/stat.h>

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/db/markers.h"
#include "app/db/query.h"
#include "engine/index/file_index.h"
#include "lifeadmin/refresh/deadline_rows.h"
#include "understand/kinds/file_kind.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

constexpr std::string_view kMarker = "flat_texts";
constexpr std::string_view kDone = "done";
constexpr int64_t kTextsPerBatch = 100;
constexpr int64_t kReadingBudgetSeconds = 20;

struct StoredText {
  int64_t id = 0;
  std::string path;
  std::string ext;
  std::string kind;
  int64_t size = 0;
  int64_t modified = 0;
  std::string text;
};

// A text read again, waiting to be stored.
struct ReadText {
  const StoredText* stored = nullptr;
  std::string text;
  std::optional<std::string> party;
};

// The batch after the marker's id; none when every text was read again.
Result<std::optional<std::vector<StoredText>>> next_batch(const Database& db) {
  auto marker = settings_value(db, kMarker);
  if (!marker) return marker.error();
  if (*marker == kDone) return std::optional<std::vector<StoredText>>();
  int64_t after = 0;  // no marker, or one that is not an id: from the start
  if (*marker) std::from_chars((*marker)->data(), (*marker)->data() + (*marker)->size(), after);
  auto rows = query_rows<StoredText>(
      db,
      "SELECT id, path, ext, kind, size, modified, text FROM files WHERE id > ?1 AND kind != 'folder' AND text != '' "
      "AND instr(text, char(10)) = 0 ORDER BY id LIMIT ?2",
      [](const Statement& row) -> Result<StoredText> {
        return StoredText{row.integer(0), row.text(1), row.text(2), row.text(3),
                          row.integer(4), row.integer(5), row.text(6)};
      },
      after, kTextsPerBatch);
  if (!rows) return rows.error();
  return std::optional<std::vector<StoredText>>(std::move(*rows));
}

// Whether the file is the one whose text was stored: the same size and time, and read by its
// extension (a kind taken from the content was read by another reader).
bool unchanged_since_indexed(const StoredText& row, const CloudPlaceholders& placeholders) {
  struct stat info {};
  if (::stat(row.path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (info.st_size != row.size || info.st_mtim.tv_sec != row.modified) return false;
  if (file_kind_word(file_kind_from_extension(row.ext)) != row.kind) return false;
  return !placeholders.is_placeholder(row.path);
}

// What one scan read of a batch: the texts that now read differently, the last row read and
// whether the batch was the last.
struct BatchReading {
  std::vector<ReadText> texts;
  std::optional<int64_t> last_read;
  bool finished = false;
};

// Reads the batch in order until the time budget or text recognition is spent.
BatchReading read_batch(const std::vector<StoredText>& batch, const Clock& clock,
                        const CloudPlaceholders& placeholders, const ExtractText& extract) {
  BatchReading reading;
  reading.finished = batch.size() < static_cast<size_t>(kTextsPerBatch);
  const int64_t started = clock.uptime_seconds();
  for (const StoredText& row : batch) {
    if (clock.uptime_seconds() - started > kReadingBudgetSeconds) {
      reading.finished = false;
      break;
    }
    if (unchanged_since_indexed(row, placeholders)) {
      const ExtractOutcome outcome = extract(row.path, row.ext, static_cast<uint64_t>(row.size));
      if (outcome.kind == ExtractOutcome::Kind::OcrBudgetSpent) {
        reading.finished = false;  // read by a later scan
        break;
      }
      std::string text = utf8::lossy(outcome.text);
      if (outcome.has_text() && text != row.text) {
        auto party = document_details(row.path, text).party;
        reading.texts.push_back(ReadText{&row, std::move(text), std::move(party)});
      }
    }
    reading.last_read = row.id;
  }
  return reading;
}

Status store(const Database& db, const ReadText& read) {
  auto replaced = query_optional_integer(db, "UPDATE files SET text = ?2 WHERE id = ?1 AND text = ?3 RETURNING id",
                                         read.stored->id, read.text, read.stored->text);
  if (!replaced) return replaced.error();
  if (!*replaced) return {};  // indexed anew meanwhile
  if (auto indexed = refresh_file_index(db, read.stored->id); !indexed) return indexed;
  if (!read.party) return {};  // a party that cannot be read again stays
  auto party = db.execute("UPDATE deadlines SET party = ?2 WHERE path = ?1", read.stored->path, *read.party);
  if (!party) return party.error();
  return {};
}

Status store_batch(const Database& db, const std::vector<ReadText>& texts, std::string_view marker) {
  return db.transaction([&]() -> Status {
    for (const ReadText& read : texts) {
      if (auto stored = store(db, read); !stored) return stored;
    }
    return save_setting_value(db, kMarker, marker);
  });
}

}  // namespace

int64_t reread_flat_texts(AppState& state, const Clock& clock, const CloudPlaceholders& placeholders,
                          const ExtractText& extract) {
  std::vector<StoredText> batch;
  {
    DbGuard db = state.lock_db();
    auto next = next_batch(*db);
    if (!next || !*next) return 0;
    batch = std::move(**next);
  }
  const BatchReading reading = read_batch(batch, clock, placeholders, extract);
  if (!reading.last_read && !reading.finished) return 0;
  const std::string marker = reading.finished ? std::string(kDone) : std::to_string(*reading.last_read);
  DbGuard db = state.lock_db();
  if (!store_batch(*db, reading.texts, marker)) return 0;
  return static_cast<int64_t>(reading.texts.size());
}

}  // namespace quorvel
