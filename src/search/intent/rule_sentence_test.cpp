#include "search/intent/rule_sentence.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/temp_home.h"
#include "support/test_database.h"

namespace quorvel {
namespace {

const std::filesystem::path kHome = "/home/ann";

TEST(RuleSentence, ReadsKeywordAndDestination) {
  const std::vector<FolderEntry> folders = {
      {kHome / "Dropbox/Work/Clients", "clients", 3, false},
      {kHome / "Documents/Clients", "clients", 2, false},
      {kHome / "Documents/Clients/Acme", "acme", 3, false},
  };
  struct Case {
    const char* sentence;
    const char* keyword;
    std::filesystem::path dest;
  };
  const std::vector<Case> cases = {
      {"Anything related to Acme goes inside my Clients/Acme folder", "Acme", kHome / "Documents/Clients/Acme"},
      {"files about tax -> ~/Finance/Tax", "tax", kHome / "Finance/Tax"},
      {"Put everything from Northwind into Clients", "Northwind", kHome / "Documents/Clients"},
      {"\u201cQ3 report\u201d goes to Reports", "Q3 report", kHome / "Documents/Reports"},
      {"  invoice files files should go to Work.  ", "invoice", kHome / "Documents/Work"},
      // Path texts a correction would not take stay relative, for the destination check to refuse.
      {"Anything about Acme goes into ~other/x", "Acme", "~other/x"},
      {"Anything about Acme goes into ../x", "Acme", "../x"},
      {"Anything about Acme goes into ~", "Acme", kHome},
      {"Send stuff about Zentrova to the /srv/zentrova directory", "Zentrova", "/srv/zentrova"},
  };
  for (const auto& c : cases) {
    auto parsed = parse_rule_sentence(c.sentence, folders, kHome);
    ASSERT_TRUE(parsed.ok()) << c.sentence << ": " << parsed.error().message;
    EXPECT_EQ(parsed->keyword, c.keyword) << c.sentence;
    EXPECT_EQ(parsed->dest, c.dest) << c.sentence;
  }
  auto unknown = parse_rule_sentence("Anything related to Acme goes inside my Clients/Acme folder", {}, kHome);
  EXPECT_EQ(unknown->dest, kHome / "Documents/Clients/Acme");
}

TEST(RuleSentence, KeywordIsThePartyOrTopicNamed) {
  struct Case {
    const char* sentence;
    const char* keyword;
    const char* kind = "";
  };
  const std::vector<Case> cases = {
      {"Invoices from Tidewater go to Finance", "Tidewater"},
      {"Invoices from Acme go to Finance", "Acme"},
      {"Receipts from Northwind Traders -> Clients", "Northwind Traders"},
      {"Letters about tax should go into Tax", "tax"},
      {"Anything about tax goes into my Tax folder", "tax"},
      {"Bank statements files go to Finance", "Bank statements"},
      // A relation word is a whole word: "forms" holds no "for" (and is the rule's kind).
      {"Information forms go to Admin", "Information", "pdf document image"},
      // Filler after a topic names nothing a file carries.
      {"Tax stuff goes into Finance/MyTax", "Tax"},
      {"Work things go into Documents/Work", "Work"},
      {"Letters about tax stuff go to Tax", "tax"},
      {"Receipt documents should go to Receipts", "Receipt"},
      // A kind of document after a party: the files that mention the party.
      {"Amazon orders go to Shopping", "Amazon"},
      {"Harbor Trust statements go to Finance/Banks", "Harbor Trust"},
      // "Q3" is no name, and a quoted keyword is taken as written.
      {"Q3 reports go to Reports", "Q3 reports"},
      {"\"Amazon orders\" go to Shopping", "Amazon orders"},
      {"\u201cMarks & Spencer\u201d goes to Shopping", "Marks & Spencer"},
      {"Put Northwind Traders invoices into Clients", "Northwind Traders"},
      {"Send Zentrova bills to Finance", "Zentrova"},
      // A capital at the start of a sentence is no name: a topic keeps its kind word.
      {"Phone bills go to Finance/Phone", "Phone bills"},
      {"put bank statements in Finance/Banking", "bank statements"},
      {"Payslips should go in Documents/Salary", "Payslips"},
      // Words before a topic name no file.
      {"Move my invoices into Documents/Bills", "invoices"},
      {"Put all the receipts into Finance", "receipts"},
      // A kind of file before "of" or a relation word, or after the keyword, is the rule's kind;
      // named alone it is the keyword, and a sort of document or a name holding a kind word is none.
      {"videos of the kids \u2192 Videos/Kids", "kids", "video"},
      {"W-2 forms \u2192 Finance/Tax/US", "W-2", "pdf document image"},
      {"pdfs from Acme go to Clients/Acme", "Acme", "pdf"},
      {"Put all spreadsheets about the budget into Finance", "budget", "spreadsheet"},
      {"Acme .pdf files go to Clients/Acme", "Acme", ".pdf"},
      {"Acme .PDF files go to Clients/Acme", "Acme", ".pdf"},
      {"my scans of receipts go to Finance/Receipts", "receipts", "pdf image"},
      {"podcast mp3s -> Music/Podcasts", "podcast", ".mp3"},
      {"Harbor Trust statement pdfs go to Finance/Banks", "Harbor Trust", "pdf"},
      {"images go to Pictures/All", "images"},
      {".mp3 files to Music/Podcasts", ".mp3"},
      {"all my photos go to Pictures/All", "photos"},
      {"Screen recordings go to Videos/Screen", "Screen recordings"},
      {"Time sheets go to Work/Timesheets", "Time sheets"},
      {"\u201ckids videos\u201d go to Videos/Kids", "kids videos"},
      // A keyword in quotes followed by a kind of file: the quotes enclose the keyword alone.
      {"\u201cW-2\u201d forms go to Finance/Tax/US", "W-2", "pdf document image"},
      {"'Acme' invoices go to Clients/Acme", "Acme"},
      {"\"kids\" videos \u2192 Videos/Kids", "kids", "video"},
      {"\u00abbeach\u00bb photos go to Pictures/Beach", "beach", "image"},
      {"\u2018Acme\u2019 pdfs go to Clients/Acme", "Acme", "pdf"},
      {"`podcast` mp3s go to Music/Podcasts", "podcast", ".mp3"},
      {"videos of \u201cthe kids\u201d go to Videos/Kids", "the kids", "video"},
      // An article names no file; an ending in the plural is the ending.
      {"a spreadsheet goes to Documents/Sheets", "spreadsheet"},
      {"each invoice goes to Finance", "invoice"},
      {"mp4s go to Videos/Clips", ".mp4"},
      {"MP3s -> Music/All", ".mp3"},
      {"kids mp4s go to Videos/Kids", "kids", ".mp4"},
  };
  for (const auto& c : cases) {
    auto parsed = parse_rule_sentence(c.sentence, {}, kHome);
    ASSERT_TRUE(parsed.ok()) << c.sentence << ": " << parsed.error().message;
    EXPECT_EQ(parsed->keyword, c.keyword) << c.sentence;
    EXPECT_EQ(parsed->kind, c.kind) << c.sentence;
  }
}

TEST(RuleSentence, APathFromAStandardFolderLiesInTheHome) {
  // Indexed folders that end like the typed path elsewhere are not what was typed.
  const std::vector<FolderEntry> folders = {
      {kHome / "Dropbox/Documents/Work/Payslips", "payslips", 4, false},
      {kHome / "Dropbox/Pictures", "pictures", 2, false},
  };
  struct Case {
    const char* sentence;
    std::filesystem::path dest;
  };
  const std::vector<Case> cases = {
      {"Payslips go to Documents/Work/Payslips", kHome / "Documents/Work/Payslips"},
      {"Screenshots go into Pictures/Screenshots", kHome / "Pictures/Screenshots"},
      {"Screenshots go into Pictures", kHome / "Pictures"},
      {"receipts go to documents/Receipts", kHome / "Documents/Receipts"},
      {"Installers go to DOWNLOADS/Apps", kHome / "Downloads/Apps"},
      {"Wallpapers go to Desktop/Walls", kHome / "Desktop/Walls"},
      {"Podcasts go to Music/Podcasts", kHome / "Music/Podcasts"},
      {"Clips go to Videos/Clips", kHome / "Videos/Clips"},
      // Movies and Videos both name the videos folder.
      {"Recordings go to Movies/Screen Recordings", kHome / "Videos/Screen Recordings"},
      {"Payslips go to ~/Documents/Work/Payslips", kHome / "Documents/Work/Payslips"},
      // Only a whole first component names a standard folder.
      {"Drafts go to Documents Old/Drafts", kHome / "Documents/Documents Old/Drafts"},
  };
  for (const auto& c : cases) {
    auto parsed = parse_rule_sentence(c.sentence, folders, kHome);
    ASSERT_TRUE(parsed.ok()) << c.sentence << ": " << parsed.error().message;
    EXPECT_EQ(parsed->dest, c.dest) << c.sentence;
  }
}

// A German desktop: the English names and the desktop's own names both reach its folders.
TEST(RuleSentence, AStandardFolderIsTheDesktopsOwn) {
  testing::TempHome home;
  home.write(".config/user-dirs.dirs",
             "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n"
             "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_VIDEOS_DIR=\"$HOME/Filme\"\n");
  const struct {
    const char* sentence;
    const char* dest;
  } cases[] = {
      {"bank stuff -> Finance/Bank", "Dokumente/Finance/Bank"},
      {"photos from Lisbon go to Pictures/Lisbon", "Bilder/Lisbon"},
      {"photos from Porto go to bilder/Porto", "Bilder/Porto"},
      {"Wallpapers go to Desktop/Walls", "Schreibtisch/Walls"},
      {"Wallpapers go to Schreibtisch/Walls", "Schreibtisch/Walls"},
      {"Recordings go to Movies/Screen Recordings", "Filme/Screen Recordings"},
      {"Payslips go to Documents/Work/Payslips", "Dokumente/Work/Payslips"},
      {"Podcasts go to Music/Podcasts", "Music/Podcasts"},  // the desktop names no music folder
  };
  for (const auto& c : cases) {
    auto parsed = parse_rule_sentence(c.sentence, {}, home.home());
    ASSERT_TRUE(parsed.ok()) << c.sentence << ": " << parsed.error().message;
    EXPECT_EQ(parsed->dest, home.path(c.dest)) << c.sentence;
  }
}

TEST(RuleSentence, RefusesShortKeywordsAndOtherShapes) {
  EXPECT_EQ(parse_rule_sentence("X goes to Misc", {}, kHome).error().message,
            "The keyword is too short to match safely.");
  EXPECT_EQ(parse_rule_sentence("Organize my stuff", {}, kHome).error().message,
            "Try a sentence like \u201cAnything related to Acme goes inside my Clients/Acme folder\u201d.");
}

TEST(RuleSentence, AKeywordThatNamesNoFilesIsRefused) {
  for (const char* sentence : {"Stuff goes to Archive", "Everything goes into Old", "My documents go to Backup",
                               "Files -> Backup", "Things belong in Misc",
                               "move screenshots older than 30 days to Pictures/Old Screenshots",
                               "Invoices from last year go to Archive", "Downloads go to Archive",
                               "put everything from Downloads into Documents",
                               "Move all files from my desktop to Clients",
                               // What is left beside a kind of file must still name files.
                               "Old videos go to Archive/Videos",
                               // What is done with files is no word they carry.
                               "pause sorting invoices into Finance", "quit moving receipts to Finance",
                               "Keep putting bills in Finance/Bills", "resume filing payslips under Work"}) {
    auto parsed = parse_rule_sentence(sentence, {}, kHome);
    ASSERT_FALSE(parsed.ok()) << sentence << ": keyword " << parsed->keyword;
    EXPECT_EQ(parsed.error().message, kUnclearFilesMessage) << sentence;
  }
}

// However the sentence is put, the keyword is the word files carry and the folder the one named.
TEST(RuleSentence, ReadsEveryWayOfSayingWhereFilesGo) {
  struct Case {
    const char* sentence;
    const char* keyword;
    const char* dest;  // below the home
  };
  const std::vector<Case> cases = {
      // Where the keyword must stand names no file, nor does it end the keyword.
      {"files with tax in the name go to Finance/Tax", "tax", "Documents/Finance/Tax"},
      {"Files with \"tax\" in their name go to Finance/Tax", "tax", "Documents/Finance/Tax"},
      {"anything with invoice in the title goes into Finance", "invoice", "Documents/Finance"},
      {"documents with Acme in the file name -> Clients/Acme", "Acme", "Documents/Clients/Acme"},
      {"anything named payslip goes to Documents/Salary", "payslip", "Documents/Salary"},
      {"files called report go in Work/Reports", "report", "Documents/Work/Reports"},
      {"documents containing mortgage go to Finance/House", "mortgage", "Documents/Finance/House"},
      {"tax files belong in Finance/Tax", "tax", "Documents/Finance/Tax"},
      {"receipts in euros go to Finance/Euro", "receipts in euros", "Documents/Finance/Euro"},
      // Wishes and requests before the topic are no keyword.
      {"I want bills in Finance/Bills", "bills", "Documents/Finance/Bills"},
      {"I'd like my payslips to go to Documents/Salary", "payslips", "Documents/Salary"},
      {"I’d like bills in Finance/Bills", "bills", "Documents/Finance/Bills"},
      {"Please put bills in Finance/Bills", "bills", "Documents/Finance/Bills"},
      {"Can you move bills into Finance/Bills?", "bills", "Documents/Finance/Bills"},
      {"could you please send invoices to Finance", "invoices", "Documents/Finance"},
      {"Let's put receipts in Finance/Receipts", "receipts", "Documents/Finance/Receipts"},
      {"Always put bills in Finance/Bills", "bills", "Documents/Finance/Bills"},
      {"From now on, bills go to Finance/Bills", "bills", "Documents/Finance/Bills"},
      {"bills go to Finance/Bills, please", "bills", "Documents/Finance/Bills"},
      {"bills go to Finance/Bills, please.", "bills", "Documents/Finance/Bills"},
      {"Bills go to Finance/Bills!", "Bills", "Documents/Finance/Bills"},
      {"my car insurance papers into Documents/Car", "car insurance", "Documents/Car"},
      // Without a verb, what opens the sentence is what files carry, unless it is a verb.
      {"tax invoices into Finance", "tax invoices", "Documents/Finance"},
      {"acme invoices \u2192 Finance", "acme invoices", "Documents/Finance"},
      {"Zentrova invoices into Finance", "Zentrova", "Documents/Finance"},
      {"w2 forms into Finance/Tax", "w2", "Documents/Finance/Tax"},
      {"I want kids videos in Archive/Kids", "kids", "Documents/Archive/Kids"},
      {"anything about shove into Finance", "shove", "Documents/Finance"},
      {"zip files \u2192 Archive/Zips", "zip", "Documents/Archive/Zips"},
      {"slide decks into Work/Slides", "slide decks", "Documents/Work/Slides"},
      {"pop music \u2192 Music/Pop", "pop music", "Music/Pop"},
      {"core dump \u2192 Logs/Dumps", "core dump", "Documents/Logs/Dumps"},
      {"tax stuff files \u2192 Finance/Tax", "tax", "Documents/Finance/Tax"},
      // Every arrow reads alike, with blanks around it or none.
      {"Bills -> Finance/Bills", "Bills", "Documents/Finance/Bills"},
      {"Bills → Finance/Bills", "Bills", "Documents/Finance/Bills"},
      {"Bills→Finance/Bills", "Bills", "Documents/Finance/Bills"},
      {"Bills => Finance/Bills", "Bills", "Documents/Finance/Bills"},
      {"Bills ⇒ Finance/Bills", "Bills", "Documents/Finance/Bills"},
      {"Bills —> Finance/Bills", "Bills", "Documents/Finance/Bills"},
      {"Bills --> Finance/Bills", "Bills", "Documents/Finance/Bills"},
      {"Bills to Finance/Bills", "Bills", "Documents/Finance/Bills"},
      {"Sort bills → Finance/Bills", "bills", "Documents/Finance/Bills"},
      // Marks that close the sentence, and verbs that place or keep files, are neither.
      {"receipts go to Finance/Receipts\u2026", "receipts", "Documents/Finance/Receipts"},
      {"receipts go to Finance/Receipts...", "receipts", "Documents/Finance/Receipts"},
      {"receipts go to Finance/Receipts;", "receipts", "Documents/Finance/Receipts"},
      {"receipts go to Finance/Receipts ,", "receipts", "Documents/Finance/Receipts"},
      {"receipts go to Finance/Receipts:", "receipts", "Documents/Finance/Receipts"},
      {"receipts go to Finance/Receipts);", "receipts", "Documents/Finance/Receipts"},
      {"receipts go to Finance/Receipts (old)", "receipts", "Documents/Finance/Receipts (old)"},
      {"bills go to Finance/Bills, please;", "bills", "Documents/Finance/Bills"},
      {"Keep receipts in Finance/Receipts", "receipts", "Documents/Finance/Receipts"},
      {"Store payslips in Work/Payslips", "payslips", "Documents/Work/Payslips"},
      {"Archive statements to Finance/Old", "statements", "Documents/Finance/Old"},
      {"save tickets into Leisure/Tickets", "tickets", "Documents/Leisure/Tickets"},
      {"Stash manuals under Home/Manuals", "manuals", "Documents/Home/Manuals"},
      {"Place contracts in Work/Contracts", "contracts", "Documents/Work/Contracts"},
      {"drop scans into Pictures/Scans", "scans", "Pictures/Scans"},
      {"File invoices under Finance/Invoices", "invoices", "Documents/Finance/Invoices"},
      {"Organise leases into Housing/Leases", "leases", "Documents/Housing/Leases"},
      {"receipts need to go in Finance/Receipts", "receipts", "Documents/Finance/Receipts"},
      {"payslips needs to go into Work/Payslips", "payslips", "Documents/Work/Payslips"},
      {"warranties have to go to Home/Warranties", "warranties", "Documents/Home/Warranties"},
      {"receipts must go to Finance/Receipts", "receipts", "Documents/Finance/Receipts"},
      {"receipts belong in Finance/Receipts", "receipts", "Documents/Finance/Receipts"},
      // Thanks and "for me" close the sentence too, however many.
      {"send plumber quotes to House/Repairs, thanks", "plumber quotes", "Documents/House/Repairs"},
      {"send warranties to Home for me", "warranties", "Documents/Home"},
      {"put leases in Housing for me, please!", "leases", "Documents/Housing"},
      {"bills go to Finance/Bills. Thank you", "bills", "Documents/Finance/Bills"},
      {"bills go to Finance/Bills thank you.", "bills", "Documents/Finance/Bills"},
      {"warranties go to Home and Garden", "warranties", "Documents/Home and Garden"},
      {"quotes go to Sales thank you very much", "quotes", "Documents/Sales"},
      {"quotes go to Sales, many thanks!", "quotes", "Documents/Sales"},
      {"memo go to \u00abWork\u00bb", "memo", "Documents/Work"},
      // A path may hold a comma or such a word.
      {"letters go to ~/Documents/Then and Now", "letters", "Documents/Then and Now"},
      {"letters go to ~/Documents/Smith, Jones", "letters", "Documents/Smith, Jones"},
  };
  for (const auto& c : cases) {
    auto parsed = parse_rule_sentence(c.sentence, {}, kHome);
    ASSERT_TRUE(parsed.ok()) << c.sentence << ": " << parsed.error().message;
    EXPECT_EQ(parsed->keyword, c.keyword) << c.sentence;
    EXPECT_EQ(parsed->dest, kHome / c.dest) << c.sentence;
  }
}

// Questions, searches and organising are no rule; nor is a folder text read past its folder
// (a second sentence, a doubled link), one that names no folder here (a Windows path), or several
// keywords joined, which one rule cannot hold.
TEST(RuleSentence, QuestionsSearchesOrganisingAndMisreadFoldersAreNoRule) {
  for (const char* sentence : {"Where are my bills in Finance", "find invoices in Downloads",
                               "show me photos in Pictures", "What's in Downloads", "tidy up pdfs in Downloads",
                               "Put my invoices into the right folders", "Sort the downloads into their places",
                               "Can you find bills in Documents",
                               "receipts go to Finance/Receipts and payslips go to Work/Payslips",
                               "receipts -> Finance/Receipts, payslips -> Work/Payslips",
                               "receipts go to Finance/Receipts; payslips belong in Work",
                               "receipts go to C:\\Users\\me\\Receipts", "receipts go to d:/Receipts",
                               "receipts go to Finance\\Receipts", "invoices to to Finance/Invoices",
                               "invoices go to into Finance/Invoices", "invoices go into inside Finance",
                               "receipts and invoices go to Finance/Paperwork", "bills, letters -> Finance",
                               "tax & pay go to Finance", "Put receipts or invoices into Finance",
                               "Invoices from Acme and Beta go to Clients",
                               "send statements to Finance, then pause", "put warranties in Home because I need them",
                               "move invoices to Finance and receipts to Receipts",
                               "put bills in Finance and the rest into Other", "bills go to Finance then Bills",
                               "orchid goes to \"   \"", "orchid goes to ''", "statements go to Smith, Jones",
                               "bills go to \u00ab\u00bb", "leases go to Housing so I can find them",
                               "tickets go to Travel; photos to Pictures",
                               "remember to put receipts into Finance/Receipts", "try to file invoices under Finance",
                               "receipts to be put in Finance"}) {
    auto parsed = parse_rule_sentence(sentence, {}, kHome);
    ASSERT_FALSE(parsed.ok()) << sentence << ": keyword " << parsed->keyword;
    EXPECT_EQ(parsed.error().message, kRuleSentenceShapeMessage) << sentence;
  }
}

// Apostrophes are parts of words; backticks, guillemets and other quotes are quotes; emoji say
// nothing: none of them is part of a keyword or a folder's name.
TEST(RuleSentence, QuotesApostrophesAndEmojiAreNoPartOfAName) {
  struct Case {
    const char* sentence;
    const char* keyword;
    const char* dest;  // below the home
  };
  const std::vector<Case> cases = {
      {"Mum's letters go in Family/Mum's letters", "Mum's", "Documents/Family/Mum's letters"},
      {"Invoices from O'Reilly go to Books/O'Reilly", "O'Reilly", "Documents/Books/O'Reilly"},
      // However an apostrophe is typed, the keyword keeps it straight, as file names are matched.
      {"Invoices from O\u2019Reilly go to Books", "O'Reilly", "Documents/Books"},
      {"Mum\u2018s letters go to Family/Mum", "Mum's", "Documents/Family/Mum"},
      {"Mum\u02bcs letters go to Family/Mum", "Mum's", "Documents/Family/Mum"},
      {"Mum\u00b4s letters go to Family/Mum", "Mum's", "Documents/Family/Mum"},
      // Brackets enclose as quotes do.
      {"[receipts] go to Finance/Receipts", "receipts", "Documents/Finance/Receipts"},
      {"(receipts) go to Finance/Receipts", "receipts", "Documents/Finance/Receipts"},
      {"receipts go to {Finance/Receipts}", "receipts", "Documents/Finance/Receipts"},
      {"receipts go to [Finance/Receipts]", "receipts", "Documents/Finance/Receipts"},
      {"receipts go to (Finance/Receipts)", "receipts", "Documents/Finance/Receipts"},
      {"receipts go to \u300cFinance/Receipts\u300d", "receipts", "Documents/Finance/Receipts"},
      {"receipts go to Finance/Receipts (old)", "receipts", "Documents/Finance/Receipts (old)"},
      {"receipts go to Finance/Receipts :)", "receipts", "Documents/Finance/Receipts"},
      {"`tax` goes to `Finance/Tax`", "tax", "Documents/Finance/Tax"},
      {"receipts go to `Finance/Receipts`", "receipts", "Documents/Finance/Receipts"},
      {"\u00abRezepte\u00bb go to \u00abKochen & Backen\u00bb", "Rezepte", "Documents/Kochen & Backen"},
      {"receipts \U0001f9fe go to Finance/Receipts \u2705", "receipts", "Documents/Finance/Receipts"},
      {"\U0001f4f8 photos of the garden go to Pictures/Garden!", "garden", "Pictures/Garden"},
      {"'Q3 report' goes to Reports", "Q3 report", "Documents/Reports"},
      {"\u2018Q3 report\u2019 goes to Reports", "Q3 report", "Documents/Reports"},
      {"pdfs -> Documents/PDF Archive", "pdfs", "Documents/PDF Archive"},
      {".mp3 files to Music/Podcasts", ".mp3", "Music/Podcasts"},
      {"r\u00e9sum\u00e9s \u2192 Career/CV", "r\u00e9sum\u00e9s", "Documents/Career/CV"},
      {"v1.2 drafts go to Work/v1.2 drafts", "v1.2 drafts", "Documents/Work/v1.2 drafts"},
      // Quotes beside other words are no part of the keyword either.
      {"Acme\u2019s \u201cdraft\u201d files go to Clients/Acme", "Acme's draft", "Documents/Clients/Acme"},
      {"the \u201cfinal\u201d report goes to Work/Final", "final report", "Documents/Work/Final"},
      {"report \u00abfinal\u00bb \u2192 Work/Final", "report final", "Documents/Work/Final"},
      {"\"Acme\" draft files go to Clients/Acme", "Acme draft", "Documents/Clients/Acme"},
      {"Mum\u2019s [card] files go to Family/Mum", "Mum's card", "Documents/Family/Mum"},
      {"budget \u201e2025\u201c \U0001f4ca files go to Finance/Budget", "budget 2025", "Documents/Finance/Budget"},
  };
  for (const auto& c : cases) {
    auto parsed = parse_rule_sentence(c.sentence, {}, kHome);
    ASSERT_TRUE(parsed.ok()) << c.sentence << ": " << parsed.error().message;
    EXPECT_EQ(parsed->keyword, c.keyword) << c.sentence;
    EXPECT_EQ(parsed->dest, kHome / c.dest) << c.sentence;
  }
}

// A "$" text is no folder's name: left relative, for the destination check to refuse.
TEST(RuleSentence, AVariableIsNoFolderName) {
  EXPECT_EQ(parse_rule_sentence("invoices go to $HOME", {}, kHome)->dest, "$HOME");
}

TEST(RuleSentence, StoresEveryRuleAsANewRow) {
  testing::TestDatabase fixture;
  auto first = store_rule(fixture.db(), "tax -> Finance", "tax", "", "/home/ann/Finance", 1'700'000'000);
  auto second = store_rule(fixture.db(), "tax -> Finance", "tax", "", "/home/ann/Finance", 1'700'000'001);
  ASSERT_TRUE(first.ok() && second.ok());
  EXPECT_NE(first->id, second->id);
  EXPECT_EQ(rule_to_json(*second).dump(),
            R"({"id":)" + std::to_string(second->id) +
                R"(,"text":"tax -> Finance","keyword":"tax","dest":"/home/ann/Finance","createdAt":1700000001})");
}

}  // namespace
}  // namespace quorvel
