#include "lifeadmin/scan/flat_texts.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/db/markers.h"
#include "lifeadmin/refresh/refresh_deadlines.h"
#include "support/fake_clock.h"
#include "support/fake_cloud_placeholders.h"
#include "support/test_database.h"
#include "understand/extract/extract.h"
#include "util/text/unicode_text.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testing::TestDatabase;

constexpr const char* kZiggoBill =
    "Ziggo B.V.\nFactuur\nFactuurnummer 2027-0099\nBill To: Erika Muster\nDue date: 28/02/2027\n"
    "Total amount due: €61.50";

// The text as earlier versions stored it: the words joined by single spaces.
std::string flat(std::string_view text) {
  std::string out;
  for (std::string_view word : split_white_space(text)) {
    if (!out.empty()) out += ' ';
    out += word;
  }
  return out;
}

class FlatTexts : public ::testing::Test {
 protected:
  FlatTexts() : state(std::move(fixture.db()), default_settings(fixture.home().home())) {
    setenv("TZ", "UTC", 1);
    tzset();
  }
  // Writes the document and indexes it as an earlier version did: its text stored flat.
  fs::path index(const std::string& relative, const std::string& text) {
    const fs::path path = fixture.home().write(relative, text);
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    DbGuard db = state.lock_db();
    EXPECT_TRUE(db->execute("INSERT INTO files (path, name, ext, kind, category, size, modified, text, seen_at) "
                            "VALUES (?1, ?2, 'txt', 'document', 'Invoice', ?3, ?4, ?5, 1)",
                            path.string(), path.filename().string(), static_cast<int64_t>(info.st_size),
                            static_cast<int64_t>(info.st_mtim.tv_sec), flat(text))
                    .ok());
    return path;
  }
  int64_t reread() { return reread_flat_texts(state, clock, placeholders, extract); }
  void refresh() {
    DbGuard db = state.lock_db();
    ASSERT_TRUE(refresh_deadlines_from_index(*db, clock, placeholders, readings).ok());
  }
  std::vector<std::string> query(const std::string& sql) {
    std::vector<std::string> out;
    DbGuard db = state.lock_db();
    (void)db->for_each_row(sql, [&](const Statement& row) { out.push_back(row.text(0)); });
    return out;
  }
  std::string text_of(const fs::path& path) {
    DbGuard db = state.lock_db();
    std::string text = "-";
    (void)db->for_each_row("SELECT text FROM files WHERE path = ?1", [&](const Statement& row) { text = row.text(0); },
                           path.string());
    return text;
  }

  TestDatabase fixture;
  AppState state;
  testing::FakeClock clock{1'780'000'000};
  testing::FakeCloudPlaceholders placeholders;
  TextReadings readings;
  OcrBudget ocr{0};
  std::function<void()> after_extract = [] {};
  ExtractText extract = [this](const fs::path& path, std::string_view extension, uint64_t size) {
    ExtractOutcome outcome = extract_file_text(path, extension, size, ocr);
    after_extract();
    return outcome;
  };
};

// A bill stored flat had its issuer run together with the next line. Read again once, its party
// comes from its first line; a document that is gone, or changed since it was indexed, keeps its
// stored text; once done, a text stored flat later is not read again.
TEST_F(FlatTexts, AFlatTextIsReadAgainOnceAndItsPartyComesFromItsLines) {
  const fs::path bill = index("Documents/ziggo-2027-02.txt", kZiggoBill);
  const fs::path gone = index("Documents/gone.txt", "Wisla Media\nFaktura\nTermin płatności: 20.03.2027");
  const fs::path changed = index("Documents/changed.txt", "Volta Energie\nRechnung\nFällig am 15.03.2027");
  refresh();
  const std::string party_query = "SELECT party FROM deadlines WHERE file_name = 'ziggo-2027-02.txt'";
  ASSERT_EQ(query(party_query), std::vector<std::string>{"Ziggo B.V Factuur Factuurnummer"});  // as left before
  fs::remove(gone);
  fixture.home().write("Documents/changed.txt", "Volta Energie\nRechnung\nFällig am 15.04.2027\nNeu");

  EXPECT_EQ(reread(), 1);
  EXPECT_EQ(text_of(bill), kZiggoBill);
  EXPECT_EQ(query(party_query), std::vector<std::string>{"Ziggo B.V"});
  EXPECT_EQ(query("SELECT COUNT(*) FROM files_fts WHERE text LIKE 'Ziggo B.V.' || char(10) || 'Factuur%'"),
            std::vector<std::string>{"1"});
  EXPECT_EQ(text_of(gone), "Wisla Media Faktura Termin płatności: 20.03.2027");
  EXPECT_EQ(text_of(changed), "Volta Energie Rechnung Fällig am 15.03.2027");
  refresh();
  EXPECT_EQ(query(party_query), std::vector<std::string>{"Ziggo B.V"});

  // Done once: a text stored flat afterwards stays as stored.
  EXPECT_EQ(query("SELECT value FROM settings WHERE key = 'flat_texts'"), std::vector<std::string>{"done"});
  {
    DbGuard db = state.lock_db();
    ASSERT_TRUE(db->execute("UPDATE files SET text = ?1 WHERE path = ?2", flat(kZiggoBill), bill.string()).ok());
  }
  EXPECT_EQ(reread(), 0);
  EXPECT_EQ(text_of(bill), flat(kZiggoBill));
}

// Reading stops when its time is spent; the texts left are read by the next scans, each once.
TEST_F(FlatTexts, ReadsWithinItsBudgetAndGoesOnWhereItStopped) {
  const fs::path first = index("Documents/a.txt", "Alpha Traders\nInvoice\nDue date: 01/03/2027");
  const fs::path second = index("Documents/b.txt", "Beta Traders\nInvoice\nDue date: 02/03/2027");
  int reads = 0;
  after_extract = [&] {
    ++reads;
    clock.advance(30);
  };
  EXPECT_EQ(reread(), 1);
  EXPECT_EQ(reads, 1);
  EXPECT_NE(text_of(first).find('\n'), std::string::npos);
  EXPECT_EQ(text_of(second).find('\n'), std::string::npos);
  EXPECT_EQ(reread(), 1);
  EXPECT_EQ(reads, 2);
  EXPECT_NE(text_of(second).find('\n'), std::string::npos);
  EXPECT_EQ(reread(), 0);
  EXPECT_EQ(reads, 2);
  EXPECT_EQ(query("SELECT value FROM settings WHERE key = 'flat_texts'"), std::vector<std::string>{"done"});
}

}  // namespace
}  // namespace quorvel
