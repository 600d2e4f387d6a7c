/*
 * Reads a document's dates, record and details from its text, and keeps each reading under its
 * path with a hash of that text. A pass calls start_pass, then reading for its documents, then
 * end_pass, which drops the entries whose seen flag was not set in between.
 */
#include "lifeadmin/refresh/text_readings.h"

#include "lifeadmin/dates/date_detector.h"
#include "lifeadmin/dates/document_record_reader.h"
#include "lifeadmin/dates/payments.h"
#include "lifeadmin/dates/record_items.h"
#include "util/content_hash.h"

namespace quorvel {

TextReading read_text(std::string_view path, std::string_view text, const std::vector<std::string>& own_keys,
                      const Clock& clock) {
  TextReading reading;
  reading.items = detect_document_dates(path, text, clock);
  relabel_customer_payments(reading.items, text, own_keys);
  // The record is built from the relabelled items and then adjusts those same items, so these
  // calls cannot change places.
  reading.record = read_document_record(path, text, reading.items, clock);
  apply_record_to_items(reading.record, reading.items);
  if (!reading.items.empty()) reading.details = document_details(path, text);
  return reading;
}

void TextReadings::start_pass(CalendarDate today, const std::vector<std::string>& own_keys) {
  // The text hash covers neither the day nor the keys, so a change in either has to empty the
  // whole cache.
  if (day_ != today || own_keys_ != own_keys) kept_.clear();
  day_ = today;
  own_keys_ = own_keys;
  for (auto& [path, kept] : kept_) kept.seen = false;
}

const TextReading& TextReadings::reading(const std::string& path, std::string_view text, const Clock& clock) {
  std::string hash = blake3_hex(text);
  Kept& kept = kept_[path];
  kept.seen = true;
  if (kept.text_hash != hash) {
    kept.reading = read_text(path, text, own_keys_, clock);
    // Stored only after the reading succeeded: if read_text throws, the old hash stays beside the
    // old reading.
    kept.text_hash = std::move(hash);
  }
  return kept.reading;
}

void TextReadings::end_pass() {
  std::erase_if(kept_, [](const auto& entry) { return !entry.second.seen; });
}

}  // namespace quorvel
