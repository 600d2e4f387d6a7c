/*
 * Checks which verdicts leave a learning example behind, using a real test database and a fixed
 * clock. Five verdicts go in, and the test then compares the complete contents of both tables.
 */
#include "engine/store/feedback.h"

#include <gtest/gtest.h>

#include "engine/store/proposal_store.h"
#include "support/fake_clock.h"
#include "support/test_database.h"

namespace quorvel {
namespace {

using testing::TestDatabase;

// Only the id, source and name differ between the proposals; the remaining fields are filler for
// the insert.
void add_proposal(const Database& db, const std::string& id, const std::string& src, const std::string& name) {
  Proposal p;
  p.id = id;
  p.src = src;
  p.name = name;
  p.dest_dir = "/d";
  p.category = "Invoice";
  p.file_kind = FileKind::Pdf;
  p.pref_key = "invoice|acme";
  ASSERT_TRUE(insert_proposal(db, p).ok());
}

TEST(Feedback, ApprovalsAndCorrectionsKeepOneExamplePerKeyAndSource) {
  TestDatabase fixture;
  const auto& db = fixture.db();
  testing::FakeClock clock(1'720'000'000);
  add_proposal(db, "p1", "/h/Downloads/a.pdf", "a.pdf");
  // Both proposals share one source but differ in name, so the second verdict meets the example
  // left by the first.
  add_proposal(db, "p2", "/h/Downloads/a.pdf", "a renamed.pdf");

  ASSERT_TRUE(record_feedback(db, "p1", FeedbackKind::approve, "invoice|acme", "/h/Docs/Acme", clock).ok());
  ASSERT_TRUE(record_feedback(db, "p2", FeedbackKind::correct, "invoice|acme", "/h/Docs/Bills", clock).ok());
  // The next two verdicts have an unknown id and no id. Both are logged, yet neither finds a
  // proposal to copy from.
  ASSERT_TRUE(record_feedback(db, "missing", FeedbackKind::approve, "invoice|acme", "/h/Docs/X", clock).ok());
  ASSERT_TRUE(record_feedback(db, std::nullopt, FeedbackKind::approve, "invoice|acme", "/h/Docs/Y", clock).ok());
  ASSERT_TRUE(record_feedback(db, "p1", FeedbackKind::reject, "invoice|other", "/h/Docs/Z", clock).ok());

  EXPECT_EQ(fixture.texts("SELECT kind || ' ' || COALESCE(proposal_id, '-') || ' ' || dest || ' ' || at FROM feedback ORDER BY id"),
            (std::vector<std::string>{"approve p1 /h/Docs/Acme 1720000000", "correct p2 /h/Docs/Bills 1720000000",
                                      "approve missing /h/Docs/X 1720000000", "approve - /h/Docs/Y 1720000000",
                                      "reject p1 /h/Docs/Z 1720000000"}));
  // One row remains, holding the destination and name of the later correction; the rejection added
  // none under its own key.
  EXPECT_EQ(fixture.texts("SELECT key || ' ' || dest || ' ' || src || ' ' || name FROM learning_examples"),
            std::vector<std::string>{"invoice|acme /h/Docs/Bills /h/Downloads/a.pdf a renamed.pdf"});
}

}  // namespace
}  // namespace quorvel
