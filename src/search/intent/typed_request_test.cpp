#include "search/intent/typed_request.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

const std::filesystem::path kHome = "/home/ann";

const std::vector<FolderEntry> kFolders = {
    {kHome / "Work/Clients/Acme", "acme", 3, false},
    {kHome / "Documents/Acme", "acme", 2, false},
    {kHome / "Documents/Finance", "finance", 2, false},
};
const std::vector<CompanyContext> kCompanies = {{"Acme", "acme", "", {}, true, false}};

TEST(TypedRequest, RecognisesEachKindOfRequest) {
  struct Case {
    const char* typed;
    AskKind kind;
    const char* text;  // query, name or sentence
    bool paused;
  };
  const std::vector<Case> cases = {
      {"Undo that!", AskKind::Undo, "", false},
      {"undo it", AskKind::Help, "", false},
      {"Pause please", AskKind::SetPaused, "", true},
      {"paused", AskKind::SetPaused, "", true},
      {"Stop organising", AskKind::SetPaused, "", true},
      {"Continue.", AskKind::SetPaused, "", false},
      {"continue organizing", AskKind::Help, "", false},
      {"Make a folder for Acme Traders.", AskKind::MakeFolder, "Acme Traders", false},
      // Lower-casing "İ" gives two code points; the name still comes out as typed.
      {"Make a folder for İzmir Textiles", AskKind::MakeFolder, "İzmir Textiles", false},
      // A sentence that names a folder is a rule, whoever its files concern.
      {"Anything about Zentrova goes into my Zentrova folder.", AskKind::Rule,
       "Anything about Zentrova goes into my Zentrova folder.", false},
      {"Anything related to Acme goes inside my Clients/Acme folder", AskKind::Rule,
       "Anything related to Acme goes inside my Clients/Acme folder", false},
      {"Move anything about Acme -> Clients/Acme", AskKind::Rule, "Move anything about Acme -> Clients/Acme", false},
      {"Leases → Housing/Leases", AskKind::Rule, "Leases → Housing/Leases", false},
      {"please file invoices from Acme under Clients/Acme", AskKind::Rule,
       "please file invoices from Acme under Clients/Acme", false},
      // A sentence that says where files go is a rule, whatever command word it begins with.
      {"resumes go to Career/CV", AskKind::Rule, "resumes go to Career/CV", false},
      {"Resume → Career/CV", AskKind::Rule, "Resume → Career/CV", false},
      {"Resume.pdf goes to Career/CV", AskKind::Rule, "Resume.pdf goes to Career/CV", false},
      {"resume files belong in Career/CV", AskKind::Rule, "resume files belong in Career/CV", false},
      {"Continue -> Work/Continue", AskKind::Rule, "Continue -> Work/Continue", false},
      {"paused invoices go to Finance/Hold", AskKind::Rule, "paused invoices go to Finance/Hold", false},
      {"Stop organising notes go into Work/Stop", AskKind::Rule, "Stop organising notes go into Work/Stop", false},
      {"Find receipts go to Finance/Found", AskKind::Rule, "Find receipts go to Finance/Found", false},
      {"Show tickets ⇒ Leisure/Shows", AskKind::Rule, "Show tickets ⇒ Leisure/Shows", false},
      {"Search results need to go in Work/Search", AskKind::Rule, "Search results need to go in Work/Search", false},
      {"Resume organising", AskKind::SetPaused, "", false},
      {"pause for now", AskKind::SetPaused, "", true},
      // A topic is no party, whatever its folder is called.
      {"files about tax -> ~/Finance/Tax", AskKind::Rule, "files about tax -> ~/Finance/Tax", false},
      {"Anything about tax goes into my Tax folder", AskKind::Rule,
       "Anything about tax goes into my Tax folder", false},
      {"Anything about Tax goes into my Tax folder", AskKind::Rule,
       "Anything about Tax goes into my Tax folder", false},
      {"Screenshots go into Pictures/Screenshots", AskKind::Rule, "Screenshots go into Pictures/Screenshots", false},
      {"Bills go into my Bills folder", AskKind::Rule, "Bills go into my Bills folder", false},
      {"Anything from Acme goes to Finance", AskKind::Rule, "Anything from Acme goes to Finance", false},
      {"  Invoices from Acme go to Finance  ", AskKind::Rule, "Invoices from Acme go to Finance", false},
      {"Invoices from Tidewater go to Finance", AskKind::Rule, "Invoices from Tidewater go to Finance", false},
      // A request to place files somewhere is the rule it states, whatever the keyword: carrying
      // it out tells the user when it names no files.
      {"Put everything from Northwind into Clients", AskKind::Rule,
       "Put everything from Northwind into Clients", false},
      {"Send all files about Northwind to Clients", AskKind::Rule, "Send all files about Northwind to Clients", false},
      {"Put everything from Downloads into Documents", AskKind::Rule, "Put everything from Downloads into Documents",
       false},
      {"put bank statements in Finance/Banking", AskKind::Rule, "put bank statements in Finance/Banking", false},
      {"Sort my invoices into Finance", AskKind::Rule, "Sort my invoices into Finance", false},
      // Their own places are no destination; after an organise verb "in" names where files are.
      {"Sort the downloads into the right folders", AskKind::Organize, "", false},
      {"tidy up pdfs in Downloads", AskKind::Organize, "", false},
      {"Organize my Desktop into folders", AskKind::Organize, "", false},
      {"Put my invoices into the right folders", AskKind::Organize, "", false},
      {"file everything about Acme", AskKind::Organize, "", false},
      {"Where did my passport go?", AskKind::Find, "passport", false},
      {"Where's my passport", AskKind::Find, "my passport", false},
      // A curly apostrophe is not the "where's" of the find pattern.
      {"Where\u2019s my passport", AskKind::Help, "", false},
      {"Find my MacBook invoice", AskKind::Find, "my macbook invoice", false},
      {"hello", AskKind::Help, "", false},
      {"   ", AskKind::Help, "", false},
  };
  for (const auto& c : cases) {
    const AskIntent intent = classify_request(c.typed, kCompanies, kFolders, kHome);
    EXPECT_EQ(intent.kind, c.kind) << c.typed;
    EXPECT_EQ(intent.text, c.text) << c.typed;
    EXPECT_EQ(intent.paused, c.paused) << c.typed;
  }
}

// A request that places files is read as the rule sentence it states, and files the matching ones
// now; a sentence that only states a rule stores it.
TEST(TypedRequest, ARequestToPlaceFilesIsARuleFiledNow) {
  const struct {
    const char* typed;
    AskKind kind;
    bool file_now;
  } cases[] = {
      {"Move my invoices into /srv/Bills", AskKind::Rule, true},
      {"move screenshots older than 30 days to Pictures/Old Screenshots", AskKind::Rule, true},
      {"Put my receipts -> Clients/Acme", AskKind::Rule, true},
      // Another organise verb places files when a destination follows it.
      {"Sort my Invoices into Finance.", AskKind::Rule, true},
      {"Tidy up PDFs -> Documents/PDF", AskKind::Rule, true},
      {"Please put bills in Finance/Bills", AskKind::Rule, true},
      {"Payslips should go in Documents/Salary", AskKind::Rule, false},
      {"Tax stuff goes into Finance/MyTax", AskKind::Rule, false},
      {"I want bills in Finance/Bills", AskKind::Rule, false},
      {"Put my invoices into the right folders", AskKind::Organize, false},
      {"Organize my Desktop", AskKind::Organize, false},
      {"tidy up pdfs in Downloads", AskKind::Organize, false},
      {"find invoices in Downloads", AskKind::Find, false},
  };
  for (const auto& c : cases) {
    const AskIntent intent = classify_request(c.typed, kCompanies, kFolders, kHome);
    EXPECT_EQ(intent.kind, c.kind) << c.typed;
    EXPECT_EQ(intent.file_now, c.file_now) << c.typed;
  }
}

TEST(TypedRequest, NormalisingKeepsTheTypedSpanOfEachCharacter) {
  const NormalisedRequest request = normalise_request("  İZMİR?! ");
  EXPECT_EQ(request.typed, "İZMİR?!");
  EXPECT_EQ(request.text, "i\u0307zmi\u0307r");
  EXPECT_EQ(request.typed_span(0, request.text.size()), "İZMİR");
  EXPECT_EQ(request.typed_span(3, 4), "Z");
}

TEST(OrganizeRequestReading, NamesFiltersCompanyAndFolder) {
  auto read = [](std::string_view text) { return parse_organize_request(text, kCompanies, kFolders, kHome); };
  const OrganizeRequest desktop = read("organize my desktop");
  EXPECT_EQ(desktop, (OrganizeRequest{{}, {}, std::nullopt, kHome / "Desktop"}));
  EXPECT_EQ(read("put my invoices into the right folders"), (OrganizeRequest{{"Invoice"}, {}, std::nullopt, std::nullopt}));
  EXPECT_EQ(read("organize my photos folder"), (OrganizeRequest{{"Photo"}, {}, std::nullopt, kHome / "Pictures"}));
  // A folder wins over a company when choosing files, but both are read.
  EXPECT_EQ(read("sort the acme folder"), (OrganizeRequest{{}, {}, "Acme", kHome / "Documents/Acme"}));
  EXPECT_EQ(read("folder cleanup").folder, std::nullopt);
  // A standard folder after "into", "to" or an arrow is where files go, never where they come from.
  EXPECT_EQ(read("sort the downloads into pictures").folder, kHome / "Downloads");
  EXPECT_EQ(read("tidy up everything into pictures").folder, std::nullopt);
  EXPECT_EQ(read("sort all -> documents/x").folder, std::nullopt);
  EXPECT_EQ(read("tidy up pdfs and zips, pdfs first"),
            (OrganizeRequest{{}, {FileKind::Pdf, FileKind::Archive}, std::nullopt, std::nullopt}));
}

}  // namespace
}  // namespace quorvel
