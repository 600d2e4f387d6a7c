// The SQL that lays out quorvel.db: creation batches, tables made on first use, and the columns
// that later versions added (checked and added at every open).
#pragma once

#include <vector>

namespace quorvel::schema {

extern const char* const kFirstBatch;
extern const char* const kSecondBatch;  // includes the learning-example back-fill
extern const char* const kThirdBatch;
extern const char* const kFilesByModified;  // added after the first release
extern const char* const kCrashJournal;     // added later still
extern const char* const kProposalAsking;   // and later
extern const char* const kMoveIntentsIntoFileIntents;  // the once-only merge of the two journals
extern const char* const kCreateWaiting;
extern const char* const kCreateArrivals;
extern const char* const kCreateKeptOpen;

struct ColumnCheck {
  const char* table;
  const char* column;
  const char* type;
};

const std::vector<ColumnCheck>& text_columns_added_later();
const std::vector<ColumnCheck>& deadline_columns_added_later();
const std::vector<ColumnCheck>& journal_columns_added_later();
// The kinds of file a rule takes ("video", ".mp3"; empty: any kind).
const std::vector<ColumnCheck>& rule_columns_added_later();
const std::vector<ColumnCheck>& proposal_columns_added_later();
extern const char* const kUserChoseFromReasons;  // once, after the columns above

}  // namespace quorvel::schema
