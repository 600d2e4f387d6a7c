// TextReadings: what the deadline refresh read in each indexed text (the dates after the own
// businesses' relabelling, the document's record, the details a reminder keeps), kept
// from one pass to the next so that a text that has not changed is not read again: reading is
// what a pass costs. A reading holds for one local day and one list of own-business keys; a pass
// on another day or with other keys reads every text afresh. Whoever runs passes owns one and
// uses it only under the database lock the pass holds.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lifeadmin/dates/detected_date.h"
#include "lifeadmin/dates/document_record.h"
#include "lifeadmin/refresh/deadline_rows.h"
#include "platform/clock.h"

namespace quorvel {

struct TextReading {
  std::vector<DetectedDate> items;      // relabelled for the own businesses
  DocumentRecord record;                // what the settling rules read
  DocumentDetails details;              // read only when there are items
};

// Reads a text as the refresh does. Pure.
TextReading read_text(std::string_view path, std::string_view text, const std::vector<std::string>& own_keys,
                      const Clock& clock);

class TextReadings {
 public:
  // Starts a pass: forgets every reading when the day or the keys are not those of the last pass.
  void start_pass(CalendarDate today, const std::vector<std::string>& own_keys);
  // The reading of `text` at `path`: the kept one when this text was read there before, else read
  // now and kept. Valid until the next call.
  const TextReading& reading(const std::string& path, std::string_view text, const Clock& clock);
  // Ends a pass: forgets the paths it did not read (no longer indexed, or without text).
  void end_pass();

 private:
  struct Kept {
    std::string text_hash;
    TextReading reading;
    bool seen = false;
  };
  std::optional<CalendarDate> day_;
  std::vector<std::string> own_keys_;
  std::unordered_map<std::string, Kept> kept_;
};

}  // namespace quorvel
