/*
 * Exercises candidate discovery from file names and texts to the ranked result, and the mention
 * table's recording by itself. The fixture holds the files, known companies, dismissed and
 * excluded keys and own names in memory, and run() reads them afresh at each call, so a test can
 * change one input and compare again. lines() puts each candidate into one string, which checks
 * name, file count, kind, automatic filing and rank together.
 */
#include "companies/company_candidates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "companies/mention_table.h"
#include "entities/entity/entity_test_words.h"
#include "util/text/compact_name_key.h"

namespace quorvel {
namespace {

// Every test here runs on the small test word set: the names used are not ordinary there.
class Candidates : public ::testing::Test {
 protected:
  // A member rather than a local, so that it lives through every run() of a test.
  OrdinaryWordsForTest words_{entity_test_words()};
  FileTexts texts_;
  std::vector<CompanyContext> known_;
  KeySet dismissed_;
  KeySet excluded_;
  std::vector<std::string> own_keys_;

  // `count` files /docs/<stem><n>.<extension>, each with the text (or none when empty).
  void add(size_t count, std::string_view stem, std::string_view extension, std::string_view text = "") {
    for (size_t n = 0; n < count; ++n) {
      // The number comes from the files already held, not from n, so a second call with the same
      // stem continues at the next one. After a file is removed a number can come up again, and a
      // different stem then keeps the path distinct.
      const std::string path = "/docs/" + std::string(stem) + std::to_string(texts_.size()) + "." + std::string(extension);
      texts_.emplace_back(path, text.empty() ? std::nullopt : std::optional<std::string>(text));
    }
  }
  void know(std::string_view name, std::vector<std::string> aliases = {}) {
    // The key is derived from the name, but aliases go in as given and so must already be written
    // as match keys, like "kiranco".
    known_.push_back({std::string(name), compact_name_key(name), "/docs/" + std::string(name), std::move(aliases), true, false});
  }
  std::vector<CompanyCandidate> run() const { return extract_company_candidates(texts_, known_, dismissed_, excluded_, own_keys_); }
  // "name files kind auto" per candidate, in rank order.
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (const CompanyCandidate& c : run()) {
      out.push_back(c.name + " " + std::to_string(c.files) + " " + std::string(entity_kind_word(c.kind)) +
                    (c.auto_file ? " auto" : " ask"));
    }
    return out;
  }
};

// Words of a file's sort, period or version, however often they recur, are no company; a client
// named beside them still is.
TEST_F(Candidates, SortsPeriodsAndVersionsAreNoCompany) {
  // Four files of each stem pass the minimum of three, so a word missing from the result was
  // refused for what it is and not for being rare.
  add(4, "payslips_", "pdf");
  add(4, "drafts v1.2 ", "txt");
  add(4, "quarterly_", "xlsx");
  add(4, "bluepeak payslips ", "pdf");
  EXPECT_EQ(lines(), (std::vector<std::string>{"Bluepeak 4 company ask"}));
}

TEST_F(Candidates, StrongCompanyNeedsTwoFilesWeakNeedsThree) {
  // The registered name in the text makes the sighting strong, so two files are enough, and the
  // candidate is called "Bluepeak" without the words after it.
  add(2, "a", "pdf", "Bluepeak Technologies Pvt Ltd\nInvoice 4");
  const auto strong = run();
  ASSERT_EQ(strong.size(), 1u);
  EXPECT_EQ(strong[0].name, "Bluepeak");
  EXPECT_EQ(strong[0].evidence, "its registered name appears in your documents");
  EXPECT_TRUE(strong[0].auto_file);
  EXPECT_EQ(strong[0].examples, (std::vector<std::string>{"/docs/a0.pdf", "/docs/a1.pdf"}));
  EXPECT_EQ(strong[0].existing, std::nullopt);

  texts_.clear();
  // Words of a file name give weak sightings: two files yield nothing, and the one added next
  // reaches the minimum of three.
  add(2, "zentrova_invoice_", "pdf");
  EXPECT_TRUE(run().empty());
  add(1, "zentrova_invoice_", "pdf");
  const auto weak = run();
  ASSERT_EQ(weak.size(), 1u);
  EXPECT_EQ(weak[0].name, "Zentrova");
  EXPECT_EQ(weak[0].evidence, "it appears in 3 files of different kinds");
  EXPECT_FALSE(weak[0].auto_file);
}

// A name after "to", "in", "at" … in a file name is a place the files are about, not a company.
TEST_F(Candidates, PlacesInFileNamesAreNoCompanies) {
  // The symbol in front takes several bytes, so this name also checks that words are split
  // correctly after such characters.
  add(3, "\u2708\ufe0f trip to Lisbon ", "txt");
  add(3, "flat in Porto ", "pdf");
  add(3, "walk near Cascais ", "jpg");
  add(3, "stay at Sintra ", "pdf");
  // Only the word right after "to" is passed over as a place; "zentrova" at the start still
  // counts.
  add(3, "zentrova trip to Faro ", "pdf");
  EXPECT_EQ(lines(), (std::vector<std::string>{"Zentrova 3 company ask"}));
}

// The title of a receipt or quotation on the line above is no part of the company, so two
// companies that share a first word stay two.
TEST_F(Candidates, DocumentTitlesAboveTheNameStayOutOfIt) {
  add(2, "r", "pdf", "Receipt\nHarbor Freight Ltd\nTotal 20.00");
  add(2, "q", "pdf", "Quotation\nHarbor Logistics Ltd\nValid for 30 days");
  add(2, "l", "pdf", "Letter\nDavid Jones Ltd\nDear customer");
  // All three tie on automatic filing and on files, so the name decides the order.
  EXPECT_EQ(lines(), (std::vector<std::string>{"David Jones 2 company auto", "Harbor Freight 2 company auto",
                                               "Harbor Logistics 2 company auto"}));
}

TEST_F(Candidates, WeakCompanyIsAutomaticFromEightFilesOfTwoGroups) {
  add(4, "zentrova_", "pdf");
  add(4, "zentrova_", "jpg");
  EXPECT_EQ(lines(), (std::vector<std::string>{"Zentrova 8 company auto"}));
  EXPECT_EQ(run()[0].evidence, "it appears in 8 files of different kinds");
  texts_.pop_back();  // 7 files of two groups
  EXPECT_EQ(lines(), (std::vector<std::string>{"Zentrova 7 company ask"}));
  texts_.clear();
  add(8, "zentrova_", "pdf");  // one group
  EXPECT_EQ(lines(), (std::vector<std::string>{"Zentrova 8 company ask"}));
}

TEST_F(Candidates, InstitutionAmongManyOrganisationsKeepsNoKind) {
  // Three organisations in one text reach the limit for a list: the school loses its kind and
  // comes out as a company to ask about, and three files are needed.
  add(3, "a", "pdf", "paid to Zenith Labs, Orbit Inc and Delhi Public School");
  EXPECT_EQ(lines(), (std::vector<std::string>{"Delhi Public School 3 company ask", "Orbit 3 company ask",
                                                "Zenith 3 company ask"}));
  texts_.clear();
  // Named alone, the same school keeps its kind and its strong sighting, so two files are enough.
  add(2, "a", "pdf", "Fees paid to Delhi Public School");
  EXPECT_EQ(lines(), (std::vector<std::string>{"Delhi Public School 2 school auto"}));
}

TEST_F(Candidates, PersonsFromPersonalDocumentNames) {
  add(1, "rahul_verma_resume_", "pdf");
  add(1, "rahul_verma_payslip_", "pdf");
  // A one-word person needs three files, so Vikram is missing until the "cv" file below is added.
  add(2, "passport_vikram_", "jpg");
  EXPECT_EQ(lines(), (std::vector<std::string>{"Rahul Verma 2 person auto"}));
  EXPECT_EQ(run()[0].evidence, "their name is on 2 personal documents");
  add(1, "vikram_cv_", "pdf");
  EXPECT_EQ(lines(), (std::vector<std::string>{"Rahul Verma 2 person auto", "Vikram 3 person ask"}));
  // With the user's own name given, Rahul Verma drops out although his files are unchanged.
  own_keys_ = {"rahul", "rahulverma", "verma"};
  EXPECT_EQ(lines(), (std::vector<std::string>{"Vikram 3 person ask"}));
}

TEST_F(Candidates, DocumentOwnerIsDroppedAtFortyPercentOfTexts) {
  add(10, "a", "pdf", "Name: Anil Kumar");
  add(10, "b", "pdf", "Nothing here");
  EXPECT_TRUE(run().empty());  // 10 of 20 texts
  // One file goes and another comes, so there are still 20 texts. Nine of 20 is 45 percent, over
  // the share in the test's name, so it is the count below ten that saves the candidate.
  texts_.erase(texts_.begin());
  add(1, "c", "pdf", "Nothing here");
  const auto kept = run();  // 9 files: too few to be the owner
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].name, "Anil Kumar");
  EXPECT_EQ(kept[0].evidence, "they're named as the person in 9 documents");
  EXPECT_TRUE(kept[0].auto_file);
}

TEST_F(Candidates, LongerNamesFoldIntoShorterOnes) {
  add(3, "bluepeak_", "pdf");
  add(2, "a", "pdf", "BluePeak Digital Solutions");
  // The three file names and two texts add up to five files, and the strong sighting from the
  // texts makes the merged candidate automatic.
  EXPECT_EQ(lines(), (std::vector<std::string>{"BluePeak 5 company auto"}));  // renamed by the mixed-case word
  texts_.clear();
  add(3, "bluepeak_", "pdf");
  // Words all in capitals don't replace the spelling taken from the file names, unlike "BluePeak"
  // above.
  add(2, "a", "pdf", "BLUEPEAK DIGITAL Solutions");
  EXPECT_EQ(lines(), (std::vector<std::string>{"Bluepeak 5 company auto"}));
  texts_.clear();
  add(3, "bluex_", "pdf");
  add(3, "bluexpeak_", "pdf");  // folds into "bluex", of 5 bytes
  add(3, "bluepeak_", "pdf");   // never into "blue", of 4
  add(2, "t", "pdf", "Blue Ltd");
  // "Blue" leads with only two files because automatic candidates come before those to ask about;
  // "Bluex" has its own three files and the three of "bluexpeak".
  EXPECT_EQ(lines(), (std::vector<std::string>{"Blue 2 company auto", "Bluex 6 company ask", "Bluepeak 3 company ask"}));
}

TEST_F(Candidates, PersonFolding) {
  // The longer "Rahul Dev Verma" joins "Rahul Dev" for 2 + 1 = 3 files, and the one-word "priya"
  // joins the only full name it fits, for 2 + 3 = 5.
  add(2, "a", "pdf", "Name: Rahul Dev");
  add(1, "b", "pdf", "Name: Rahul Dev Verma");
  add(2, "c", "pdf", "Name: Priya Mehta");
  add(3, "priya_cv_", "pdf");
  EXPECT_EQ(lines(), (std::vector<std::string>{"Priya Mehta 5 person auto", "Rahul Dev 3 person auto"}));
  // With a second Priya the first name fits two people, so it joins neither and stands alone with
  // its three files.
  add(1, "d", "pdf", "Name: Priya Kapoor");
  add(1, "e", "pdf", "Name: Priya Kapoor");
  EXPECT_EQ(lines(), (std::vector<std::string>{"Rahul Dev 3 person auto", "Priya Kapoor 2 person auto",
                                                "Priya Mehta 2 person auto", "Priya 3 person ask"}));
}

TEST_F(Candidates, KeptOutNames) {
  add(3, "awsometech_", "pdf");
  add(3, "zentrova_", "pdf");
  add(3, "abacus_", "pdf");
  excluded_ = {"aws", "ab"};  // a 2-byte excluded key is not used as a prefix
  dismissed_ = {"zentrova"};
  EXPECT_EQ(lines(), (std::vector<std::string>{"Abacus 3 company ask"}));

  texts_.clear();
  excluded_.clear();
  dismissed_.clear();
  add(2, "a", "pdf", "Bluepeak Zentrix Ltd");  // a word of the name is known
  add(2, "b", "pdf", "Orbitbluepeak Ltd");     // the key holds a known key
  add(2, "c", "pdf", "Kiranco Ltd");           // an alias
  add(2, "d", "pdf", "Zenith Ltd");
  // Adding the known companies after the files makes no difference, as both are read when lines()
  // runs.
  know("Bluepeak");
  know("Kiran Foods", {"kiranco"});
  EXPECT_EQ(lines(), (std::vector<std::string>{"Zenith 2 company auto"}));
}

TEST_F(Candidates, TenBestInRankOrder) {
  const char* const names[] = {"alpha", "bravo", "charly", "delta", "echoes", "foxtrot",
                               "golfer", "hotel", "indigo", "juliet", "kilos", "limas"};
  // The file counts run 3, 4, 5, 6 and repeat, giving three names of each count. Zenith, the three
  // with 6, three with 5 and three with 4 fill the ten places, so the three names with 3 files are
  // cut and Juliet comes last.
  for (size_t i = 0; i < 12; ++i) add(3 + i % 4, std::string(names[i]) + "_", "pdf");
  add(2, "z", "pdf", "Zenith Ltd");
  const auto ranked = lines();
  ASSERT_EQ(ranked.size(), 10u);
  EXPECT_EQ(ranked[0], "Zenith 2 company auto");
  EXPECT_EQ(ranked[1], "Delta 6 company ask");
  EXPECT_EQ(ranked[2], "Hotel 6 company ask");
  EXPECT_EQ(ranked[3], "Limas 6 company ask");
  EXPECT_EQ(ranked[9], "Juliet 4 company ask");
}

TEST(MentionTable, ShortAndNumericKeysAreNotRecorded) {
  MentionTable table;
  // Refused even as strong sightings: "abc" is too short, and the other two consist of digits
  // alone.
  add_mention(table, "2024", "/a.pdf", true, std::nullopt);
  add_mention(table, "abc", "/a.pdf", true, std::nullopt);
  add_mention(table, "20245", "/a.pdf", true, std::nullopt);
  EXPECT_TRUE(table.empty());
  add_mention(table, "Acme Co", "/a.pdf", false, std::nullopt);
  // All four spellings share the key "acmeco". The first spelling stays as the name, /b.jpg counts
  // once although it is added twice, and one strong sighting is enough to mark the whole mention.
  add_mention(table, "ACME CO", "/b.jpg", false, EntityKind::Company);
  add_mention(table, "acme co", "/b.jpg", true, EntityKind::School);
  add_mention(table, "Acme Co", "/c.pdf", false, EntityKind::Bank);
  const Mention& mention = table.at("acmeco");
  EXPECT_EQ(mention.name, "Acme Co");
  EXPECT_EQ(mention.paths.size(), 3u);
  EXPECT_EQ(mention.groups, (std::set<std::string>{"document", "image"}));
  EXPECT_TRUE(mention.strong);
  // Company gave way to School, but the later Bank did not replace School.
  EXPECT_EQ(mention.kind, EntityKind::School);  // a specific kind stays
  // The extension is matched whatever its case, and a name without one still gets a group.
  EXPECT_EQ(file_group("/x/song.MP3"), "media");
  EXPECT_EQ(file_group("/x/README"), "other");
}

}  // namespace
}  // namespace quorvel
