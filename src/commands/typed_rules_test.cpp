// Typed rules through both entries, the request box (ask) and the rule command (add_rule), over
// the bridge: each sentence reads the same through both, a file it names lands in its folder, a
// folder no file may be sent to is refused, and asking again keeps one rule.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "commands/commands_test_fixture.h"
#include "engine/plan/asking_reason.h"
#include "search/intent/rule_sentence.h"
#include "search/intent/typed_sentence.h"
#include "support/open_file_holder.h"
#include "util/paths/home_folder_text.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

class TypedRulesTest : public testing::CommandsTest {
 protected:
  TypedRulesTest() {
    use_real_time();
    fixture.set_onboarded(true);
    fs::create_directories(home().path("Downloads"));
  }
  // "keyword|folder" of the rule the call stored ("keyword [kind]|folder" when it keeps a kind),
  // else the sentence it answered or refused with.
  std::string reading(std::string_view command, const std::string& sentence) {
    sql("DELETE FROM rules");
    const testing::HttpReply reply = client.invoke(command, rule(sentence));
    const std::vector<std::string> stored =
        texts("SELECT keyword || iif(kind = '', '', ' [' || kind || ']') || '|' || dest FROM rules");
    if (stored.size() == 1) return stored[0];
    EXPECT_TRUE(stored.empty()) << command << " stored " << stored.size() << " rules for " << sentence;
    if (reply.status != 200) return reply.body;
    return ordered_json::parse(reply.body, nullptr, false).value("message", reply.body);
  }
  // The folder a scan of the Downloads folder plans for a new file there named `name`.
  std::string landing(const std::string& name) {
    sql("DELETE FROM proposals");
    const fs::path file = aged_file("Downloads/" + name, "notes");
    call("scan_folder", ordered_json{{"path", home().path("Downloads")}}.dump());
    fs::remove(file);
    const std::vector<std::string> planned = texts("SELECT dest_dir FROM proposals WHERE name = ?1", name);
    return planned.empty() ? "(not planned)" : planned[0];
  }
  std::string in_home(std::string_view relative) const { return home().path(relative).string(); }
  std::string refused(std::string_view folder) const {
    return "“" + normal_folder_path(folder, home().home()).string() +
           "” can't be used — choose a folder inside your home folder or on a drive you can write to";
  }
};

TEST_F(TypedRulesTest, EachSentenceReadsTheSameThroughBothEntries) {
  const std::string documents = in_home("Documents");
  const std::string bills = "Bills|" + documents + "/Finance/Bills";
  const std::string not_absolute(kFolderNotAbsolute);
  const std::string home_itself = "“" + home().home().string() + "” is your home folder itself — choose a folder inside it";
  const struct {
    std::string sentence;
    std::string reading;  // "keyword|folder", or the refusal
    std::string file;     // a file the rule takes, or empty
  } cases[] = {
      {"files with tax in the name go to Finance/Tax", "tax|" + documents + "/Finance/Tax", "tax return 2026.pdf"},
      {"Anything named payslip goes to Documents/Salary", "payslip|" + documents + "/Salary", "payslip dec.txt"},
      {"files called contract go to Work/Contracts", "contract|" + documents + "/Work/Contracts", "contract signed.pdf"},
      {"documents containing mortgage go to Finance/House", "mortgage|" + documents + "/Finance/House",
       "mortgage offer.pdf"},
      {"garden files belong in Home/Garden", "garden|" + documents + "/Home/Garden", "garden plan.txt"},
      {"I want bills in Finance/Bills", "bills|" + documents + "/Finance/Bills", "water bill may.pdf"},
      {"Could you put receipts into Finance/Receipts, please?", "receipts|" + documents + "/Finance/Receipts",
       "receipt 0042.pdf"},
      {"from now on my car insurance papers into Documents/Car", "car insurance|" + documents + "/Car",
       "car insurance 2026.pdf"},
      {"Bills -> Finance/Bills", bills, "phone bill.pdf"},
      {"Bills \u2192 Finance/Bills", bills, ""},
      {"Bills \u21d2 Finance/Bills", bills, ""},
      {"Bills \u2014> Finance/Bills", bills, ""},
      {"Bills => Finance/Bills", bills, ""},
      {"Bills to Finance/Bills", bills, ""},
      // A folder named is a rule's, whoever the files concern and however the name is written.
      {"Leases \u2192 Housing/Leases", "Leases|" + documents + "/Housing/Leases", "Leases 2026.pdf"},
      {"Anything related to Zentrova goes inside my Clients/Zentrova folder",
       "Zentrova|" + documents + "/Clients/Zentrova", "zentrova invoice.pdf"},
      // A keyword of any script takes the files that carry it as written.
      {"\u00dcbersee goes to Reisen/\u00dcbersee", "\u00dcbersee|" + documents + "/Reisen/\u00dcbersee",
       "\u00dcbersee Reise.pdf"},
      {"請求書 goes to 経理/請求書", "請求書|" + documents + "/経理/請求書", "2026年請求書.txt"},
      {"Счёт → Финансы/Счета", "Счёт|" + documents + "/Финансы/Счета", "счёт 12.pdf"},
      {"τιμολόγιο goes to Οικονομικά", "τιμολόγιο|" + documents + "/Οικονομικά", "τιμολόγιο_3.pdf"},
      {"فاتورة goes to Finance/Arabic", "فاتورة|" + documents + "/Finance/Arabic", "فاتورة 2026.pdf"},
      {"please file invoices from Acme under Clients/Acme", "Acme|" + documents + "/Clients/Acme", ""},
      {"Scans go to Pictures/Scans", "Scans|" + in_home("Pictures/Scans"), ""},
      // Verbs that place or keep files, and closing marks, are neither keyword nor folder.
      {"Keep receipts in Finance/Receipts;", "receipts|" + documents + "/Finance/Receipts", "receipt 0042.pdf"},
      {"payslips need to go in Work/Payslips\u2026", "payslips|" + documents + "/Work/Payslips", "payslip dec.txt"},
      // A folder text read past its folder stores nothing.
      {"receipts go to Finance/Receipts and payslips go to Work/Payslips", std::string(kRuleSentenceShapeMessage), ""},
      {"receipts go to C:\\Users\\me\\Receipts", std::string(kRuleSentenceShapeMessage), ""},
      {"invoices to to Finance/Invoices", std::string(kRuleSentenceShapeMessage), ""},
      // A kind of file, named as a word or as an ending, takes the files of that kind alike.
      {"PDFs go to Documents/PDF", "PDFs|" + documents + "/PDF", "x7k2.pdf"},
      {".pdf files go to Documents/PDF", ".pdf|" + documents + "/PDF", "x7k2.pdf"},
      // A kind named alone takes the files of that kind; a plural of accented letters its singular.
      {"pdfs -> Documents/PDF Archive", "pdfs|" + documents + "/PDF Archive", "x7k2.pdf"},
      {".mp3 files to Music/Podcasts", ".mp3|" + in_home("Music/Podcasts"), "episode 12.mp3"},
      {"r\u00e9sum\u00e9s \u2192 Career/CV", "r\u00e9sum\u00e9s|" + documents + "/Career/CV", "r\u00e9sum\u00e9 2025.txt"},
      // Apostrophes belong to words; backticks, guillemets and quotes enclose; emoji say nothing.
      {"Mum's letters go in Family/Mum's letters", "Mum's|" + documents + "/Family/Mum's letters", "Mum's letter.txt"},
      {"Invoices from O'Reilly go to Books/O'Reilly", "O'Reilly|" + documents + "/Books/O'Reilly", "O'Reilly order.txt"},
      {"`tax` goes to `Finance/Tax`", "tax|" + documents + "/Finance/Tax", ""},
      {"\u00abRezepte\u00bb go to \u00abKochen & Backen\u00bb", "Rezepte|" + documents + "/Kochen & Backen", ""},
      {"receipts \U0001f9fe go to Finance/Receipts \u2705", "receipts|" + documents + "/Finance/Receipts", ""},
      // However an apostrophe is typed, the rule takes the files that carry the word.
      {"Mum\u2019s letters go to Family/Mum", "Mum's|" + documents + "/Family/Mum", "Mum's letter.txt"},
      {"Mum\u02bcs letters go to Family/Mum", "Mum's|" + documents + "/Family/Mum", "Mum\u2019s card.txt"},
      // Brackets enclose as quotes do; an ending in the plural is the ending; an article no keyword.
      {"(receipts) go to [Finance/Receipts]", "receipts|" + documents + "/Finance/Receipts", "receipt 0042.pdf"},
      {"mp4s go to Videos/Clips", ".mp4|" + in_home("Videos/Clips"), "beach day.mp4"},
      {"a spreadsheet goes to Documents/Sheets", "spreadsheet|" + documents + "/Sheets", "budget.xlsx"},
      // Quotes beside other words are no part of the keyword; a verb the grammar does not know is
      // no keyword either, nor are a verb's own words.
      {"Acme\u2019s \u201cdraft\u201d files go to Clients/Acme", "Acme's draft|" + documents + "/Clients/Acme",
       "Acme's draft v2.txt"},
      {"the \u00abfinal\u00bb report goes to Work/Final", "final report|" + documents + "/Work/Final",
       "final report 2026.pdf"},
      {"tax invoices into Finance/Tax", "tax invoices|" + documents + "/Finance/Tax", ""},
      {"shove invoices into Finance", unplaced_words_message("shove"), ""},
      {"frobnicate invoices into Finance", unplaced_words_message("frobnicate"), ""},
      {"invoices should be filed under Finance", unplaced_words_message("should be filed"), ""},
      // A sentence that says not to do something stores nothing.
      {"never move files about taxes to Archive", std::string(kNegationMessage), ""},
      {"no need to organize my desktop", std::string(kNegationMessage), ""},
      {"no more invoices into Finance/Old", std::string(kNegationMessage), ""},
      {"don't put bills in Finance/Bills", std::string(kNegationMessage), ""},
      // One rule holds one keyword.
      {"receipts and invoices go to Finance/Paperwork", std::string(kRuleSentenceShapeMessage), ""},
      {"Stuff goes to Archive", std::string(kUnclearFilesMessage), ""},
      {"X goes to Misc", "The keyword is too short to match safely.", ""},
      // Folders no rule may send files to.
      {"invoices go to ~", home_itself, ""},
      {"invoices go to ~/", home_itself, ""},
      {"invoices go into ~/Documents/..", home_itself, ""},
      {"invoices go to $HOME", not_absolute, ""},
      {"invoices go to $HOME/Invoices", not_absolute, ""},
      {"invoices go to ..", not_absolute, ""},
      {"invoices go to Documents/../../x", not_absolute, ""},
      {"invoices go to /", refused("/"), ""},
      {"invoices go to /etc", refused("/etc"), ""},
      {"invoices -> ~/../x", refused("~/../x"), ""},
      {"invoices go to ~/.config/x",
       "“" + in_home(".config/x") + "” is inside a hidden folder — choose a folder that isn't hidden", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(reading("add_rule", c.sentence), c.reading) << "add_rule: " << c.sentence;
    EXPECT_EQ(reading("ask", c.sentence), c.reading) << "ask: " << c.sentence;
    if (c.file.empty()) continue;
    EXPECT_EQ(landing(c.file), c.reading.substr(c.reading.find('|') + 1)) << c.sentence;
  }
  EXPECT_EQ(count("SELECT count(*) FROM actions"), 0);
}
// A kind of file named beside the keyword is kept as the rule's kind, not in its keyword: the rule
// takes the files of that kind that carry the keyword, and leaves the others of the keyword.
TEST_F(TypedRulesTest, AKindBesideTheKeywordIsTheRulesKind) {
  const std::string documents = in_home("Documents");
  const std::string papers = " [pdf document image]|";
  const struct {
    std::string sentence;
    std::string reading;  // "keyword [kind]|folder"
    std::string taken;    // a file the rule takes
    std::string left;     // a file carrying the keyword that the rule leaves
  } cases[] = {
      {"videos of the kids \u2192 Videos/Kids", "kids [video]|" + in_home("Videos/Kids"), "kids at the beach.mp4",
       "kids party.txt"},
      {"W-2 forms \u2192 Finance/Tax/US", "W-2" + papers + documents + "/Finance/Tax/US", "W-2 2025.pdf",
       "W-2 call.mp3"},
      {"Information forms go to Admin", "Information" + papers + documents + "/Admin", "information sheet.docx",
       "information.mp4"},
      {"pdfs from Acme go to Clients/Acme", "Acme [pdf]|" + documents + "/Clients/Acme", "acme quote.pdf",
       "acme quote.txt"},
      {"all videos about Lisbon go into Videos/Trips", "Lisbon [video]|" + in_home("Videos/Trips"), "lisbon day 1.mov",
       "lisbon hotels.pdf"},
      {"Acme .pdf files go to Clients/Acme", "Acme [.pdf]|" + documents + "/Clients/Acme", "acme order.pdf",
       "acme order.docx"},
      {"family photos go to Pictures/Family", "family [image]|" + in_home("Pictures/Family"), "family beach.jpg",
       "family budget.txt"},
      {"podcast mp3s \u2192 Music/Podcasts", "podcast [.mp3]|" + in_home("Music/Podcasts"), "podcast 12.mp3",
       "podcast notes.txt"},
      // A keyword in quotes followed by its kind.
      {"\u201cW-2\u201d forms \u2192 Finance/Tax/US", "W-2" + papers + documents + "/Finance/Tax/US", "W-2 2024.pdf",
       "W-2 call.mp3"},
      {"\u00abbeach\u00bb photos go to Pictures/Beach", "beach [image]|" + in_home("Pictures/Beach"), "beach day.jpg",
       "beach trip.txt"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(reading("add_rule", c.sentence), c.reading) << "add_rule: " << c.sentence;
    EXPECT_EQ(reading("ask", c.sentence), c.reading) << "ask: " << c.sentence;
    const std::string folder = c.reading.substr(c.reading.find('|') + 1);
    EXPECT_EQ(landing(c.taken), folder) << c.sentence;
    EXPECT_NE(landing(c.left), folder) << c.sentence;
  }
  // A request to place files by such a rule moves the files of its kind only, on disk.
  aged_file("Downloads/kids at the zoo.mp4", "frames");
  aged_file("Downloads/kids club letter.txt", "Dear parents");
  call("ask", rule("put videos of the kids into Videos/Kids"));
  EXPECT_TRUE(fs::exists(home().path("Videos/Kids/kids at the zoo.mp4")));
  EXPECT_TRUE(fs::exists(home().path("Downloads/kids club letter.txt")));
}

// A rule sentence that begins with a command word is a rule: it neither pauses nor resumes.
TEST_F(TypedRulesTest, ACommandWordInARuleSentenceNeitherPausesNorResumes) {
  const std::string documents = in_home("Documents");
  const struct {
    std::string sentence;
    bool paused;  // before and after
    std::string reading;
  } cases[] = {
      {"pause slips go to Work/Pause", false, "pause slips|" + documents + "/Work/Pause"},
      {"paused invoices go to Finance/Hold", false, "paused invoices|" + documents + "/Finance/Hold"},
      {"resumes go to Career/CV", true, "resumes|" + documents + "/Career/CV"},
      {"resume \u2192 Career/CV", true, "resume|" + documents + "/Career/CV"},
      {"Resume.pdf goes to Career/CV", true, "Resume.pdf|" + documents + "/Career/CV"},
      {"resume files belong in Career/CV", true, "resume|" + documents + "/Career/CV"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(fixture.state.update_settings([&](Settings& s) { s.paused = c.paused; }));
    EXPECT_EQ(reading("ask", c.sentence), c.reading) << c.sentence;
    EXPECT_EQ(call("get_status")["paused"], c.paused) << c.sentence;
  }
  // The last rule kept, "resume", takes a resume.
  EXPECT_EQ(landing("Resume Ann Lee.pdf"), documents + "/Career/CV");
}

// Placing files by a rule moves what the rule takes, not every file whose own folder lies under it.
TEST_F(TypedRulesTest, PlacingByARuleMovesOnlyTheFilesItTakes) {
  for (const char* name : {"invoice_acme.txt", "bank statement.txt", "receipt_shop.txt"}) {
    aged_file(std::string("Downloads/") + name, std::string("This document: ") + name);
  }
  const ordered_json answer = call("ask", rule("put invoices in Finance"));
  EXPECT_NE(answer["message"].get<std::string>().find("Moved 1 file into it."), std::string::npos) << answer.dump();
  EXPECT_FALSE(fs::exists(home().path("Downloads/invoice_acme.txt")));
  EXPECT_TRUE(fs::exists(home().path("Downloads/bank statement.txt")));
  EXPECT_TRUE(fs::exists(home().path("Downloads/receipt_shop.txt")));
}

// Files laid out for the requests below: invoices waiting in the watched folders, one in a folder
// of the home, one the user filed under Finance, two folders called Projects.
class TypedRequestsTest : public TypedRulesTest {
 protected:
  TypedRequestsTest() {
    for (const char* name : {"Downloads/invoice 1001.txt", "Desktop/invoice 1002.txt", "Inbox/invoice 1003.txt",
                             "Documents/Finance/Hosting/invoice 1004.txt", "Downloads/taxes 2025.txt",
                             "Downloads/no more meetings.txt", "Projects/plan.txt", "Documents/Projects/plan.txt"}) {
      aged_file(name, std::string("This document: ") + name);
    }
    // Were any request carried out as organising, this rule would move every invoice it reached.
    call("add_rule", rule("invoices go to Finance"));
  }
  // The files of the home below `folder`, relative to the home, sorted.
  std::vector<std::string> files_in(std::string_view folder) const {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(home().path(folder))) {
      if (entry.is_regular_file()) found.push_back(entry.path().lexically_relative(home().home()).string());
    }
    std::ranges::sort(found);
    return found;
  }
  std::string rules() { return fmt::format("{}", fmt::join(texts("SELECT keyword || '|' || dest FROM rules"), ";")); }
  std::string answer(const std::string& sentence) {
    const testing::HttpReply reply = client.invoke("ask", rule(sentence));
    if (reply.status != 200) return "error: " + reply.body;
    return ordered_json::parse(reply.body)["message"];
  }
};

// Through either entry, a sentence that says not to do something, asks what no search answers,
// holds a word with no place or names no single folder stores nothing and moves nothing.
TEST_F(TypedRequestsTest, NothingHappensUnlessEveryWordIsUnderstood) {
  const std::vector<std::string> before = files_in(".");
  const std::string held = rules();
  const auto watched = [&](const char* folder) {
    return "error: Nothing changed: \u201c" + home().path(folder).string() + "\u201d is a folder I watch";
  };
  const std::string no_projects = "Nothing changed: 2 folders are called \u201cprojects\u201d (~/Documents/Projects, ~/Projects)";
  const struct {
    std::string sentence;
    std::string answer;  // the start of the request box's answer
  } cases[] = {
      {"do not organize my Desktop", std::string(kNegationMessage)},
      {"don't move my invoices", std::string(kNegationMessage)},
      {"never sort my invoices", std::string(kNegationMessage)},
      {"please don't tidy my downloads", std::string(kNegationMessage)},
      {"don't organize anything", std::string(kNegationMessage)},
      {"wait, don't move the acme invoices!", std::string(kNegationMessage)},
      {"not now, tidy later", std::string(kNegationMessage)},
      {"can you not sort my Desktop", std::string(kNegationMessage)},
      {"Do NOT put invoices into Finance", std::string(kNegationMessage)},
      {"never move files about taxes to Archive", std::string(kNegationMessage)},
      {"no need to organize my desktop", std::string(kNegationMessage)},
      {"no more invoices into Finance/Old", std::string(kNegationMessage)},
      {"stop moving my invoices", std::string(kNegationMessage)},
      {"why did you move my invoices?", std::string(kQuestionMessage)},
      {"is everything sorted?", std::string(kQuestionMessage)},
      {"hold off sorting invoices into Finance", std::string(kNegationMessage)},
      {"don\u02bct tidy my desktop", std::string(kNegationMessage)},
      {"keine Rechnungen \u2192 Finanzen/Alt", std::string(kNegationMessage)},
      {"Organize my downloads?", std::string(kQuestionMessage)},
      {"invoices go to Finance/Bills?", std::string(kQuestionMessage)},
      {"what happens if I organize my downloads?", std::string(kQuestionMessage)},
      {"pause sorting invoices into Finance", std::string(kUnclearFilesMessage)},
      {"organize my desktop quickly", "Nothing changed: I didn't understand \u201cquickly\u201d"},
      {"tidy up my downloads by date", "Nothing changed: I didn't understand \u201cby\u201d"},
      {"organize my Archive2019 folder", "Nothing changed: there's no folder called \u201cArchive2019\u201d"},
      {"organize my projects folder", no_projects},
      {"sort the projects", no_projects},
      {"organize my desktop and my downloads", "Nothing changed: name one folder at a time"},
      {"chuck receipts into Finance/Receipts", "Nothing changed: I didn't understand \u201cchuck\u201d"},
      {"yeet invoices into Finance", "Nothing changed: I didn't understand \u201cyeet\u201d"},
      {"invoices likely go to Finance/Paid", std::string(kQuestionMessage)},
      {"refuse to file invoices under Finance", std::string(kNegationMessage)},
      {"remember to put receipts into Finance/Receipts", std::string(kRuleSentenceShapeMessage)},
      {"organize Documents/Nope", "Nothing changed: there's no folder called \u201cDocuments/Nope\u201d"},
      {"organize Documents/../../etc", "Nothing changed: there's no folder called \u201cDocuments/../../etc\u201d"},
      {"keep invoices out of Downloads", std::string(kNegationMessage)},
      {"leave the invoices where they are", std::string(kNegationMessage)},
      {"nobody wants invoices in Finance/Paid", std::string(kNegationMessage)},
      {"keep the invoices in Downloads", watched("Downloads")},
      {"invoices go to my Desktop", watched("Desktop")},
      {"invoices do go to Finance/Paid", "Nothing changed: I didn't understand \u201cdo\u201d"},
      {"ideally invoices go to Finance/Paid", std::string(kQuestionMessage)},
      {"put invoices blah into Finance/Paid", "Nothing changed: I didn't understand \u201cblah\u201d"},
      {"invoices into Finance/Paid qwop", "Nothing changed: I didn't understand \u201cqwop\u201d"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(answer(c.sentence).starts_with(c.answer)) << c.sentence << ": " << answer(c.sentence);
    EXPECT_NE(client.invoke("add_rule", rule(c.sentence)).status, 200) << c.sentence;
    EXPECT_EQ(rules(), held) << c.sentence;
  }
  EXPECT_EQ(files_in("."), before);
  EXPECT_EQ(count("SELECT count(*) FROM actions"), 0);
}

// A request to organise one folder organises that folder only, wherever it lies in the home; a
// request to place files by a rule takes them from the watched folders only, never out of a
// folder the user filed them in under the rule's folder.
TEST_F(TypedRequestsTest, EachRequestMovesWhatItNamesAndNothingElse) {
  const std::string filed = "Documents/Finance/Hosting/invoice 1004.txt";
  const std::string organized = answer("organize my Inbox folder");
  EXPECT_TRUE(organized.starts_with("Organized 1 ")) << organized;
  EXPECT_EQ(files_in("Inbox"), std::vector<std::string>{});
  EXPECT_EQ(files_in("Documents/Finance").size(), 2u);
  EXPECT_TRUE(fs::exists(home().path("Downloads/invoice 1001.txt")));
  EXPECT_TRUE(fs::exists(home().path("Desktop/invoice 1002.txt")));

  EXPECT_EQ(answer("sort my invoices into Finance"),
            "Got it \u2014 files mentioning \u201cinvoices\u201d go to " + in_home("Documents/Finance") +
                ". Moved 2 files into it.");
  EXPECT_EQ(rules(), "invoices|" + in_home("Documents/Finance"));
  EXPECT_FALSE(fs::exists(home().path("Downloads/invoice 1001.txt")));
  EXPECT_FALSE(fs::exists(home().path("Desktop/invoice 1002.txt")));
  const std::vector<std::string> finance = files_in("Documents/Finance");
  EXPECT_EQ(finance.size(), 4u);
  EXPECT_NE(std::ranges::find(finance, filed), finance.end());
  EXPECT_TRUE(fs::exists(home().path("Downloads/taxes 2025.txt")));
  EXPECT_TRUE(fs::exists(home().path("Projects/plan.txt")));
}

// A path typed without "~/" names a folder of the home, whatever letter case it is typed in.
TEST_F(TypedRequestsTest, APathWithoutTildeNamesAFolderOfTheHome) {
  aged_file("Documents/Scans 2024/invoice 1005.txt", "This document: an invoice");
  const std::string organized = answer("tidy documents/scans 2024");
  EXPECT_TRUE(organized.starts_with("Organized 1 ")) << organized;
  EXPECT_EQ(files_in("Documents/Scans 2024"), std::vector<std::string>{});
  EXPECT_TRUE(fs::exists(home().path("Documents/Finance/invoice 1005.txt")));
  EXPECT_TRUE(fs::exists(home().path("Inbox/invoice 1003.txt")));
  EXPECT_TRUE(fs::exists(home().path("Downloads/invoice 1001.txt")));
  EXPECT_TRUE(answer("organize inbox/").starts_with("Organized 1 "));
  EXPECT_EQ(files_in("Inbox"), std::vector<std::string>{});
  EXPECT_TRUE(fs::exists(home().path("Downloads/invoice 1001.txt")));
}

// A typed request passes the gate of every move the user did not approve one by one: a file
// another program writes to or reads stays where it is, waiting in Review with its reason.
TEST_F(TypedRequestsTest, AFileInUseStaysWhereItIs) {
  const fs::path written = home().path("Inbox/invoice 1003.txt");
  testing::OpenFileHolder writer(written, O_WRONLY | O_APPEND);
  ASSERT_TRUE(writer.opened());
  const ordered_json held = call("ask", rule("organize my Inbox folder"));
  EXPECT_EQ(held["view"], "review") << held.dump();
  EXPECT_TRUE(fs::exists(written));
  const std::vector<std::string> reasons = texts("SELECT reasons FROM proposals WHERE name = ?1", "invoice 1003.txt");
  ASSERT_EQ(reasons.size(), 1u);
  EXPECT_EQ(ordered_json::parse(reasons[0])[0], std::string(asking_sentence(AskingReason::open_for_writing)));
  {
    const fs::path read = home().path("Downloads/invoice 1001.txt");
    testing::OpenFileHolder reader(read, O_RDONLY);
    ASSERT_TRUE(reader.opened());
    answer("sort my invoices into Finance");
    EXPECT_TRUE(fs::exists(read));
    EXPECT_FALSE(fs::exists(home().path("Desktop/invoice 1002.txt")));
  }
  // Asked again, it still waits for the user.
  EXPECT_TRUE(answer("organize my Inbox folder").starts_with("1 files need a quick look in Review"));
  EXPECT_TRUE(fs::exists(written));
}

// A folder a rule sends files to is no company, though it lies where client folders do; nor is
// one named with ordinary words.
TEST_F(TypedRulesTest, ARuleFolderIsNoCompany) {
  fs::create_directories(home().path("Documents/Work/Payslips"));
  fs::create_directories(home().path("Documents/Work/Zentrova Labs"));
  for (const char* ordinary : {"Client Notes", "Untitled Folder", "Receipts & Bills", "Kids Videos", "Bills and Receipts",
                               "Holiday Photos", "My Project", "Caf\u00e9.Notes", "Downloads (old)", "Gardening Stuff"}) {
    fs::create_directories(home().path("Documents/Work") / ordinary);
  }
  call("add_rule", rule("payslips go to Work/Payslips"));
  std::vector<std::string> names;
  for (const auto& entry : call("companies")) names.push_back(entry["name"]);
  EXPECT_EQ(names, std::vector<std::string>{"Zentrova Labs"});
}

TEST_F(TypedRulesTest, AskingForAHeldRuleAgainKeepsOneRule) {
  const std::string folder = in_home("Documents/Finance/Bills");
  const std::string got_it = "Got it — files mentioning “Bills” go to " + folder + ".";
  const auto message = [&](std::string_view command, const std::string& sentence) {
    const ordered_json answer = call(command, rule(sentence));
    return answer.contains("message") ? answer["message"].get<std::string>()
                                      : answer["keyword"].get<std::string>() + "|" + answer["dest"].get<std::string>();
  };
  EXPECT_EQ(message("ask", "Bills go to Finance/Bills"), got_it);
  for (const char* again : {"Bills go to Finance/Bills", "bills -> finance/bills/", "BILLS go to ~/Documents/Finance/Bills/",
                            "Bills go to ~//Documents/Finance/Bills"}) {
    EXPECT_EQ(message("ask", again), got_it) << again;
    EXPECT_EQ(message("add_rule", again), "Bills|" + folder) << again;
  }
  EXPECT_EQ(texts("SELECT keyword || '|' || dest FROM rules"), std::vector<std::string>{"Bills|" + folder});
  // Another folder for the same keyword is another rule.
  EXPECT_EQ(message("add_rule", "Bills go to Finance/Old Bills"), "Bills|" + in_home("Documents/Finance/Old Bills"));
  EXPECT_EQ(count("SELECT count(*) FROM rules"), 2);
}

}  // namespace
}  // namespace quorvel
