/*
 * Pins down how typed sentences are read, by running tables of literal sentences through
 * classify_request and read_organize_request against a made-up home, folder list and company. The
 * tables check the kind and text of an intent, whether a rule files at once, the answer to a
 * refused sentence, and the filters, company and folder of an organise request. Refused sentences
 * also go through parse_rule_sentence, so both entries have to turn them down. Many rows are near
 * twins on two sides of one decision, so a change to a phrase table or to the order of checks can
 * flip one and not the other.
 */
#include "search/intent/typed_request.h"

#include "search/intent/rule_sentence.h"
#include "search/intent/typed_sentence.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// Passed to the readings as the home folder; expected folders are written as paths below it.
const std::filesystem::path kHome = "/home/ann";

// An entry's second value is the last path part in lower case, and its third is the number of
// parts below kHome: Work/Clients/Acme has 3. Two entries share the name "acme" so that a request
// naming it is ambiguous, and their order here is the order in which the expected answer lists
// them.
const std::vector<FolderEntry> kFolders = {
    {kHome / "Work/Clients/Acme", "acme", 3, false},
    {kHome / "Documents/Acme", "acme", 2, false},
    {kHome / "Documents/Finance", "finance", 2, false},
};
// Acme is the one known company. Northwind, Tidewater and Zentrova in the sentences below have no
// entry, which shows that a rule about a party does not depend on the party being known.
const std::vector<CompanyContext> kCompanies = {{"Acme", "acme", "", {}, true, false}};

// Checks the order of readings in classify_request as much as the phrases themselves, since many
// sentences would fit a later reading too.
TEST(TypedRequest, RecognisesEachKindOfRequest) {
  struct Case {
    const char* typed;
    AskKind kind;
    // A plain C string, so the row that passes kNegationMessage.data() relies on that constant
    // ending in a null character.
    const char* text;  // query, name or sentence
    bool paused;
  };
  // Near twins show where a reading stops. "Stop organising" is a whole pause phrase and is
  // matched before the negation check, while "Stop organising notes go into Work/Stop" is not
  // whole, reaches that check and is refused. "Resume organising" resumes, but "Resume →
  // Career/CV" is a rule. "Find receipts go to Finance/Found" opens with a search verb, yet it
  // states where files go and so is a rule, whereas "Find my MacBook invoice" has no destination
  // and stays a search. "undo it" is no whole undo phrase and fits nothing later, so it ends as
  // Help.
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
      // "stop" says not to do something, wherever it stands.
      {"Stop organising notes go into Work/Stop", AskKind::Unclear, kNegationMessage.data(), false},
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
      // A curly apostrophe reads as a straight one.
      {"Where\u2019s my passport", AskKind::Find, "my passport", false},
      {"Find my MacBook invoice", AskKind::Find, "my macbook invoice", false},
      {"hello", AskKind::Help, "", false},
      {"   ", AskKind::Help, "", false},
  };
  for (const auto& c : cases) {
    // Each row is classified afresh with the same folders and company, so rows do not affect one
    // another and may be reordered.
    const AskIntent intent = classify_request(c.typed, kCompanies, kFolders, kHome);
    // A failed EXPECT lets the loop go on, and the sentence streamed after it tells which row
    // failed.
    EXPECT_EQ(intent.kind, c.kind) << c.typed;
    // A search query comes out in lower case and a folder name or rule as typed, so "Find my
    // MacBook invoice" expects "my macbook invoice" but "İzmir Textiles" keeps its capital. The
    // rule typed with blanks around it expects them gone.
    EXPECT_EQ(intent.text, c.text) << c.typed;
    // Checked on every row, because `paused` means something for SetPaused alone and has to stay
    // false for the other kinds.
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
    // Organize and Find rows expect false even when the sentence opens with a placing verb,
    // because classify_request sets file_now on rules only.
    EXPECT_EQ(intent.file_now, c.file_now) << c.typed;
  }
}

// A sentence that says not to do something, asks what no search answers, or holds a word the
// grammar cannot place does nothing, through either entry; the request box says how to say it.
TEST(TypedRequest, NegationsQuestionsAndUnplacedWordsDoNothing) {
  // The expected answer also records which check wins. Negation is tested before the question, so
  // "can you not sort my Desktop" gets the negation answer although it opens like a request put as
  // a question. The question is tested before the rule is read, so "invoices go to Finance/Bills?"
  // is not stored even though it would be a rule without its last character. Unplaced words come
  // last, once the sentence has been read as a rule or an organise request, so those rows must
  // hold no negating or unsure word, or they would get another answer.
  const struct {
    const char* typed;
    // Comparing the start alone leaves the rest of the message free to change. Most unknown-word
    // rows include the closing quote, so they also pin down where the quoted words end; the
    // "solely" row leaves it out and accepts further words after it. The words are quoted as
    // typed, hence the capital in "Shove".
    std::string_view answer;  // the start of the request box's answer
  } cases[] = {
      {"do not organize my Desktop", kNegationMessage},
      {"don't move my invoices", kNegationMessage},
      {"never sort my invoices", kNegationMessage},
      {"please don't tidy my downloads", kNegationMessage},
      {"don\u2019t organize anything", kNegationMessage},
      {"wait, don't move the acme invoices!", kNegationMessage},
      {"not now, tidy later", kNegationMessage},
      {"can you not sort my Desktop", kNegationMessage},
      {"never move files about taxes to Archive", kNegationMessage},
      {"no need to organize my desktop", kNegationMessage},
      {"no more invoices into Finance/Old", kNegationMessage},
      {"Invoices go to Finance, not Documents", kNegationMessage},
      {"sort invoices without the receipts", kNegationMessage},
      {"put bills in Finance instead of Documents", kNegationMessage},
      {"stop moving my invoices", kNegationMessage},
      {"never touch Projects", kNegationMessage},
      {"why did you move my invoices?", kQuestionMessage},
      {"What's in Downloads", kQuestionMessage},
      {"how do I undo", kQuestionMessage},
      {"is my passport in Documents?", kQuestionMessage},
      {"Do NOT sort my downloads", kNegationMessage},
      {"dont organize my desktop", kNegationMessage},
      {"never ever move my invoices", kNegationMessage},
      {"I don't want my invoices moved", kNegationMessage},
      {"organize my downloads without moving anything", kNegationMessage},
      {"tidy my desktop \u2014 not yet", kNegationMessage},
      {"invoices go to Finance/Paid \u2014 not yet", kNegationMessage},
      {"invoices should never go to Finance/Old", kNegationMessage},
      {"I'd rather you didn't sort my desktop", kNegationMessage},
      {"organize my downloads except invoices", kNegationMessage},
      {"hold off sorting invoices into Finance", kNegationMessage},
      {"nope, organize my downloads", kNegationMessage},
      {"refuse to file invoices under Finance", kNegationMessage},
      {"halt sorting my desktop", kNegationMessage},
      // However the apostrophe is typed.
      {"don\u02bct tidy my desktop", kNegationMessage},
      {"don`t sort my invoices", kNegationMessage},
      {"don\u00b4t sort my invoices", kNegationMessage},
      {"Don\u2018t sort my invoices", kNegationMessage},
      // In the languages a keyword may be written in.
      {"keine Rechnungen \u2192 Finanzen/Alt", kNegationMessage},
      {"jamais factures \u2192 Finance/Vieux", kNegationMessage},
      // A sentence ending with "?" asks, unless it asks for something politely.
      {"Organize my downloads?", kQuestionMessage},
      {"invoices go to Finance/Bills?", kQuestionMessage},
      {"sort my invoices into Finance??", kQuestionMessage},
      {"what happens if I organize my downloads?", kQuestionMessage},
      {"is it safe to sort my desktop?", kQuestionMessage},
      {"should I organize my downloads", kQuestionMessage},
      {"would organizing my desktop move my notes?", kQuestionMessage},
      // A sentence left unsure asks, wherever the unsure words stand.
      {"I think invoices should go to Finance/Paid", kQuestionMessage},
      {"I was wondering whether receipts go to Finance/Receipts", kQuestionMessage},
      {"maybe invoices go to Finance/Paid", kQuestionMessage},
      {"invoices go to Finance/Paid I think", kQuestionMessage},
      {"invoices might go to Finance/Paid", kQuestionMessage},
      {"if invoices go to Finance/Paid", kQuestionMessage},
      {"perhaps tidy my desktop", kQuestionMessage},
      {"organize my downloads, probably", kQuestionMessage},
      {"invoices likely go to Finance/Paid", kQuestionMessage},
      {"I reckon receipts go to Finance", kQuestionMessage},
      // A verb the grammar does not know, where a verb stands, or a verb's own words before the link.
      {"chuck receipts into Finance/Receipts", "Nothing changed: I didn't understand \u201cchuck\u201d"},
      {"Shove invoices into Finance", "Nothing changed: I didn't understand \u201cShove\u201d"},
      {"frobnicate invoices into Finance", "Nothing changed: I didn't understand \u201cfrobnicate\u201d"},
      {"yeet receipts in Finance/Receipts", "Nothing changed: I didn't understand \u201cyeet\u201d"},
      {"copy my invoices to Finance/Backup", "Nothing changed: I didn't understand \u201ccopy\u201d"},
      {"please fling receipts into Finance", "Nothing changed: I didn't understand \u201cfling\u201d"},
      {"I want to toss invoices into Finance", "Nothing changed: I didn't understand \u201ctoss\u201d"},
      {"let's dump all invoices in Finance", "Nothing changed: I didn't understand \u201cdump\u201d"},
      {"relocate invoices \u2192 Finance", "Nothing changed: I didn't understand \u201crelocate\u201d"},
      {"leave invoices in Finance/Old", "Nothing changed: I didn't understand \u201cleave\u201d"},
      {"just chuck my invoices into Finance", "Nothing changed: I didn't understand \u201cchuck\u201d"},
      {"now take receipts \u2192 Finance/Receipts", "Nothing changed: I didn't understand \u201ctake\u201d"},
      {"invoices should be filed under Finance", "Nothing changed: I didn't understand \u201cshould be filed\u201d"},
      {"receipts get moved into Finance", "Nothing changed: I didn't understand \u201cget moved\u201d"},
      {"bills are to go to Finance/Bills", "Nothing changed: I didn't understand \u201care\u201d"},
      {"receipts have to be put in Finance", "Nothing changed: I didn't understand \u201chave\u201d"},
      {"organize my desktop quickly", "Nothing changed: I didn't understand \u201cquickly\u201d"},
      {"sort stuff lol", "Nothing changed: I didn't understand \u201clol\u201d"},
      {"organize my downloads asap", "Nothing changed: I didn't understand \u201casap\u201d"},
      {"organise thy desktop", "Nothing changed: I didn't understand \u201cthy\u201d"},
      // Files kept out of a place, left as they are, or nobody's wish: nothing to move.
      {"keep invoices out of Downloads", kNegationMessage},
      {"keep receipts out of Finance", kNegationMessage},
      {"keep my scans out of the Desktop folder", kNegationMessage},
      {"leave the payslips where they are", kNegationMessage},
      {"keep invoices as they are", kNegationMessage},
      {"nobody asked you to sort my downloads", kNegationMessage},
      {"nobody wants invoices in Finance/Paid", kNegationMessage},
      {"no-one said to tidy my desktop", kNegationMessage},
      {"receipts go nowhere", kNegationMessage},
      // Unsure, limiting or unknown words beside a keyword, and unknown words in a new folder.
      {"ideally invoices go to Finance/Paid", kQuestionMessage},
      {"receipts should preferably go to Finance", kQuestionMessage},
      {"receipts may go to Finance", "Nothing changed: I didn't understand \u201cmay\u201d"},
      {"payslips oughta go in Finance", "Nothing changed: I didn't understand \u201coughta\u201d"},
      {"receipts do go to Finance/Receipts", "Nothing changed: I didn't understand \u201cdo\u201d"},
      {"bills gotta go to Finance/Bills", "Nothing changed: I didn't understand \u201cgotta\u201d"},
      {"only invoices into Finance/Paid", "Nothing changed: I didn't understand \u201conly invoices\u201d"},
      {"statements solely go to Finance", "Nothing changed: I didn't understand \u201csolely"},
      {"put receipts blah into Finance/Receipts", "Nothing changed: I didn't understand \u201cblah\u201d"},
      {"invoices xyzzy \u2192 Finance/Paid", "Nothing changed: I didn't understand \u201cxyzzy\u201d"},
      {"zorp invoices \u2192 Finance", "Nothing changed: I didn't understand \u201czorp\u201d"},
      {"zentrova invoices go to Finance", "Nothing changed: I didn't understand \u201czentrova\u201d"},
      {"receipts \u2192 qwop Finance/Receipts", "Nothing changed: I didn't understand \u201cqwop\u201d"},
      {"invoices into Finance/Paid flibber", "Nothing changed: I didn't understand \u201cflibber\u201d"},
      {"payslips go to Work/blorptastic", "Nothing changed: I didn't understand \u201cblorptastic\u201d"},
  };
  for (const auto& c : cases) {
    const AskIntent intent = classify_request(c.typed, kCompanies, kFolders, kHome);
    // Unclear is expected rather than Help: the user tried to ask for something and has to be told
    // why nothing happened.
    EXPECT_EQ(intent.kind, AskKind::Unclear) << c.typed;
    // The actual answer is printed too, since a wrong prefix usually means that another check
    // caught the sentence first.
    EXPECT_TRUE(intent.text.starts_with(c.answer)) << c.typed << ": " << intent.text;
    // The rule command must refuse the sentence as well. This matters most for rows with a link
    // and a folder, such as "maybe invoices go to Finance/Paid", which would be stored if just the
    // request box looked for unsure words.
    EXPECT_FALSE(parse_rule_sentence(c.typed, kFolders, kHome).ok()) << c.typed;
  }
  // A request put politely as a question is a request; a search may end with "?".
  EXPECT_EQ(classify_request("can you organize my downloads?", kCompanies, kFolders, kHome).kind, AskKind::Organize);
  // Here the polite opening, the comma, the closing "please" and the question mark all have to be
  // set aside before a rule is left.
  EXPECT_EQ(classify_request("Could you put receipts into Finance, please?", kCompanies, kFolders, kHome).kind,
            AskKind::Rule);
  // The question mark is dropped from the query but "my" is kept, unlike in "Where did my passport
  // go?", where the leading "my" is skipped.
  EXPECT_EQ(classify_request("find my passport?", kCompanies, kFolders, kHome).text, "my passport");
  // Words that ask for nothing at all get the help reply, as ever.
  for (const char* typed : {"hello", "leave my music alone", "folder cleanup", "continue organizing"}) {
    // "folder cleanup" holds an organise verb but does not open with it, and "continue organizing"
    // is not a whole resume phrase, so both fall through to the last return of classify_request.
    EXPECT_EQ(classify_request(typed, kCompanies, kFolders, kHome).kind, AskKind::Help) << typed;
  }
}

// Calls read_organize_request directly, without the checks classify_request makes first, so that
// the filters, company and folder can be compared one by one.
TEST(OrganizeRequestReading, NamesFiltersCompanyAndFolder) {
  // The added names are awkward on purpose: blanks, dots inside a word, a capital outside ASCII, a
  // leading "My" that is also a filler word, and "Invoices 2024", whose first word would otherwise
  // choose a kind of document.
  const std::vector<FolderEntry> folders = {
      kFolders[0],
      kFolders[1],
      kFolders[2],
      {kHome / "Inbox", "inbox", 1, false},
      {kHome / "scans", "scans", 1, false},
      {kHome / "\u00dcbersicht", "\u00fcbersicht", 1, false},
      {kHome / "Documents/v1.2 drafts", "v1.2 drafts", 2, false},
      {kHome / "Photos.old", "photos.old", 1, false},
      {kHome / "My Stuff", "my stuff", 1, false},
      {kHome / "Documents/Invoices 2024", "invoices 2024", 2, false},
      {kHome / "Documents/Rapports 2025", "rapports 2025", 2, false},
  };
  auto read = [&](std::string_view text) {
    // The sentence is destroyed when the lambda returns, so the reading handed back must not refer
    // to storage the sentence owns.
    const TypedSentence sentence(text);
    return read_organize_request(sentence, kCompanies, folders, kHome);
  };
  // For sentences that must be understood. An unexpected answer fails the check but the request is
  // still returned, so the comparison at the call is reported as well.
  const auto request = [&](std::string_view text) {
    const OrganizeReading reading = read(text);
    EXPECT_EQ(reading.unclear, "") << text;
    return reading.request;
  };
  // The values stand in the order document types, file kinds, company, folder. Desktop is in no
  // entry of the list above; "desktop" is one of the standard folder words.
  EXPECT_EQ(request("organize my desktop"), (OrganizeRequest{{}, {}, std::nullopt, kHome / "Desktop"}));
  // The plural "invoices" comes out as the type "Invoice". "the right folders" is the files' own
  // place, so the folder stays unset instead of being reported as not found.
  EXPECT_EQ(request("put my invoices into the right folders"),
            (OrganizeRequest{{"Invoice"}, {}, std::nullopt, std::nullopt}));
  // One phrase does two jobs here: "photos" chooses the type and "photos folder" stands for
  // Pictures. The Photos.old case below is the opposite, a listed folder whose name chooses
  // nothing.
  EXPECT_EQ(request("organize my photos folder"), (OrganizeRequest{{"Photo"}, {}, std::nullopt, kHome / "Pictures"}));
  // "everything" sets no filter, so the company alone narrows the request.
  EXPECT_EQ(request("file everything about Acme"), (OrganizeRequest{{}, {}, "Acme", std::nullopt}));
  // Both kinds are kept from one sentence, and "zips" is read as the wider kind Archive.
  EXPECT_EQ(request("tidy up pdfs and zips"),
            (OrganizeRequest{{}, {FileKind::Pdf, FileKind::Archive}, std::nullopt, std::nullopt}));
  // One folder, by its name wherever it is in the home, in any script, with "folder" or without.
  EXPECT_EQ(request("organize my Inbox folder").folder, kHome / "Inbox");
  // The name here is all lower case, in the sentence and on disk alike.
  EXPECT_EQ(request("sort the scans folder").folder, kHome / "scans");
  // The entry's name is stored as "übersicht", so lower-casing the typed word has to work beyond
  // ASCII for the two to meet.
  EXPECT_EQ(request("organize my \u00dcbersicht folder").folder, kHome / "\u00dcbersicht");
  // With no "folder" after it and in another letter case, the word is still matched to the listed
  // name, and the path comes back as listed.
  EXPECT_EQ(request("tidy my inbox").folder, kHome / "Inbox");
  // The dot in "v1.2" is followed by a digit, so it stays in the word instead of closing the
  // sentence, and the name then runs over two words.
  EXPECT_EQ(request("sort my v1.2 drafts folder").folder, kHome / "Documents/v1.2 drafts");
  // A quoted token has an empty `lower`, so the name has to be taken from its text.
  EXPECT_EQ(request("organize \"Finance\"").folder, kHome / "Documents/Finance");
  EXPECT_EQ(request("organize ~/Documents/Finance").folder, kHome / "Documents/Finance");
  // "in" after an organise verb tells where the files are now, so Downloads is the folder to
  // organise and not a destination.
  EXPECT_EQ(request("tidy up pdfs in Downloads").folder, kHome / "Downloads");
  // The first "my" is filler and the second belongs to the name; dropping every "my" would leave
  // "stuff", which is no listed folder.
  EXPECT_EQ(request("organize my My Stuff folder").folder, kHome / "My Stuff");
  // The single "my" has to count as part of the name here, so filler words cannot be removed
  // before folder names are tried.
  EXPECT_EQ(request("tidy my stuff").folder, kHome / "My Stuff");
  // The tokenizer ends the path at the blank, giving "~/Documents/v1.2" and "drafts", so the
  // reader has to join the following word to find the folder.
  EXPECT_EQ(request("organize ~/Documents/v1.2 drafts").folder, kHome / "Documents/v1.2 drafts");
  // The path takes in "Stuff" but must stop before "folder", which is not part of the name.
  EXPECT_EQ(request("organize ~/My Stuff folder").folder, kHome / "My Stuff");
  // "folder" may also stand before the name.
  EXPECT_EQ(request("organize the folder Inbox").folder, kHome / "Inbox");
  // Curly quotes make one token of the two words, so the name's extent is given and "My" cannot be
  // taken for filler.
  EXPECT_EQ(request("organize folder \u201cMy Stuff\u201d").folder, kHome / "My Stuff");
  // A path without "~/" is a folder of the home, whatever letter case it is typed in.
  EXPECT_EQ(request("organize Documents/Rapports 2025").folder, kHome / "Documents/Rapports 2025");
  // The expected path has the capitals of the listed folder, not those typed.
  EXPECT_EQ(request("tidy documents/rapports 2025 folder").folder, kHome / "Documents/Rapports 2025");
  EXPECT_EQ(request("sort Documents/v1.2 drafts").folder, kHome / "Documents/v1.2 drafts");
  // The slash lands on the second word, "2025/", and has to be ignored when the joined path is
  // compared.
  EXPECT_EQ(request("organize Documents/Rapports 2025/").folder, kHome / "Documents/Rapports 2025");
  // The closing slash alone makes this word a path, and it must lead to the same folder as the
  // plain name.
  EXPECT_EQ(request("organize Inbox/").folder, kHome / "Inbox");
  // Letter case is ignored after "~/" as well, and a path whose last part begins with "invoices"
  // still leads to the folder.
  EXPECT_EQ(request("organize ~/documents/invoices 2024").folder, kHome / "Documents/Invoices 2024");
  // The words of a folder's name choose no files in it.
  EXPECT_EQ(request("organize my Photos.old folder"), (OrganizeRequest{{}, {}, std::nullopt, kHome / "Photos.old"}));
  // Comparing the whole request shows that the type list stays empty, although "my invoices" on
  // its own gives "Invoice" above.
  EXPECT_EQ(request("sort my Invoices 2024 folder"),
            (OrganizeRequest{{}, {}, std::nullopt, kHome / "Documents/Invoices 2024"}));
  // A folder that is not there, several of one name, two folders or a word with no place: nothing.
  const struct {
    // Each sentence breaks one rule: a folder that is not listed, a name two folders share, two
    // folders at once, or a word without a place. The paths with ".." must be answered as unknown
    // folders and not be followed out of the home.
    const char* text;
    // For "acme" the start includes both paths written with "~", in the order of the folder list,
    // so reordering kFolders changes this answer.
    const char* unclear;  // the start of the answer
  } unclear[] = {
      {"organize my Archive2019 folder", "Nothing changed: there's no folder called \u201cArchive2019\u201d"},
      {"sort the acme folder", "Nothing changed: 2 folders are called \u201cacme\u201d (~/Work/Clients/Acme, ~/Documents/Acme)"},
      {"organize my desktop and my downloads", "Nothing changed: name one folder at a time"},
      {"tidy up pdfs and zips, pdfs first", "Nothing changed: I didn't understand \u201cfirst\u201d"},
      {"tidy later", "Nothing changed: I didn't understand \u201clater\u201d"},
      {"sort my invoices by date", "Nothing changed: I didn't understand \u201cby\u201d"},
      // A path that leads to no folder of the home.
      {"organize Documents/Nope", "Nothing changed: there's no folder called \u201cDocuments/Nope\u201d"},
      {"organize Documents/../../etc", "Nothing changed: there's no folder called \u201cDocuments/../../etc\u201d"},
      {"tidy ../outside", "Nothing changed: there's no folder called \u201c../outside\u201d"},
  };
  // The sentence is read a second time just to print the answer when the check fails.
  for (const auto& c : unclear) EXPECT_TRUE(read(c.text).unclear.starts_with(c.unclear)) << c.text << ": " << read(c.text).unclear;
}

}  // namespace
}  // namespace quorvel
