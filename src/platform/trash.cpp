#include "platform/trash.h"

#include "platform/trash_record.h"

#include <fstream>
#include <string>
#include <string_view>

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// A record is a few lines; anything longer is not one worth reading whole.
constexpr std::streamsize kMaxRecordBytes = 64 * 1024;

std::optional<std::string> read_record(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes(kMaxRecordBytes, '\0');
  in.read(bytes.data(), kMaxRecordBytes);
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// URL escapes ("%20") back to bytes; a "%" not followed by two hex digits stays as it is.
std::string percent_decode(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = hex_value(text[i + 1]);
      const int low = hex_value(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

// The "Path=" value of the "[Trash Info]" group, decoded; none when the record has none.
std::optional<std::string> recorded_origin(std::string_view record) {
  bool in_group = false;
  while (!record.empty()) {
    const size_t end = record.find('\n');
    std::string_view line = record.substr(0, end);
    record = end == std::string_view::npos ? std::string_view() : record.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.starts_with('[')) {
      in_group = line == "[Trash Info]";
    } else if (in_group && line.starts_with("Path=")) {
      return percent_decode(line.substr(5));
    }
  }
  return std::nullopt;
}

// Where relative record paths start: the folder that holds the trash ("<top>/.Trash-<uid>" and
// the home trash), or the volume's top for "<top>/.Trash/<uid>".
fs::path folder_holding(const fs::path& trash_dir) {
  const fs::path parent = trash_dir.parent_path();
  if (parent.filename() == ".Trash") return parent.parent_path();
  return parent;
}

}  // namespace

std::optional<fs::path> recorded_original(const fs::path& trash_dir, const fs::path& record) {
  const auto text = read_record(record);
  if (!text) return std::nullopt;
  const auto origin = recorded_origin(*text);
  if (!origin) return std::nullopt;
  fs::path from(*origin);
  if (from.is_relative()) from = folder_holding(trash_dir) / from;
  return from.lexically_normal();
}

const Trash& Trash::system() {
  static const FreedesktopTrash trash;
  return trash;
}

std::optional<TrashedItem> FreedesktopTrash::locate(const fs::path& place, const fs::path& original) const {
  if (place.parent_path().filename() != "files") return TrashedItem{place, std::nullopt};
  const fs::path trash_dir = place.parent_path().parent_path();
  const fs::path record = trash_dir / "info" / (place.filename().native() + ".trashinfo");
  const auto text = read_record(record);
  if (!text) return TrashedItem{place, std::nullopt};
  if (auto from = recorded_original(trash_dir, record)) {
    if (*from != original.lexically_normal()) return std::nullopt;
  }
  return TrashedItem{place, record};
}

bool FreedesktopTrash::forget(const TrashedItem& item) const {
  if (!item.record) return true;
  std::error_code error;
  fs::remove(*item.record, error);
  return !error;
}

}  // namespace quorvel
