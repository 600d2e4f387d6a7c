/*
 * Runs the whole cascade through classify_file and compares category, confidence and reason texts
 * exactly, so a change to a score, a keyword or a wording shows up here. A helper passes the
 * arguments on with a fixed clock and optional text and facts, which lets a test switch on just
 * the rules it is about: names alone, names with text, image facts, misnamed content or secrets.
 * The longer lists are tables walked by a loop, with the file's name printed for a failing row.
 */
#include "support/fake_clock.h"
#include "understand/classify/classify_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel {
namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;

// Fixed, so that rules which check dates against the clock give the same answer on whatever day
// the tests run.
const testing::FakeClock kClock(1'748'736'000);  // 2025-06-01

// Several expectations hang on its exact content: four amounts, the invoice phrases quoted in the
// reasons, a date that reads as 5 March and no brand above Bill To. The vendor tests add a line
// before or after it.
const std::string kInvoiceText =
    "TAX INVOICE\nInvoice Number: 42\nInvoice Date: 05/03/2024\nBill To: North Star\n"
    "Subtotal ₹1,000.00\nCGST ₹90.00\nSGST ₹90.00\nGrand Total ₹1,180.00\nAmount due on receipt";

// About 2,000 words that signal nothing.
std::string long_text(const std::string& opening) {
  std::string text = opening + "\n";
  // Enough to pass the 1,201 words from which by_text lets a text contradict the name. The opening
  // stays on a first line of its own, like a title.
  for (int i = 0; i < 2000; ++i) text += "lorem ";
  return text;
}

Classification classify(std::string_view stem, std::string_view ext, std::optional<std::string> text = std::nullopt,
                        const std::optional<ContentFacts>& facts = std::nullopt) {
  // The view points into the by-value parameter text, which lives until the return; the
  // Classification holds strings of its own.
  std::optional<std::string_view> view;
  if (text) view = *text;
  return classify_file(stem, ext, view, facts, kClock);
}

// Of what is set here the cascade reads only the image part. The kind follows from the extension
// passed to classify, which is why a bmp case can leave ext at png.
ContentFacts image_facts(ImageFacts image, std::string ext = "png") {
  ContentFacts facts;
  facts.ext = std::move(ext);
  facts.image = std::move(image);
  return facts;
}

// The reasons are compared as a whole list, so their order counts and an empty list means that
// none may be given.
struct Case {
  std::string stem;
  std::string ext;
  DocCategory category;
  int confidence;
  std::vector<std::string> reasons;
};

// With neither text nor facts, only the name, developer and fallback rules can act, and the
// confidence helps to tell which did: 90 for a whole keyword, 86 for one inside a longer word, 77
// for a PDF that nothing has decided.
TEST(ClassifyFile, NamesAloneDecide) {
  const std::vector<Case> cases = {
      {"Screenshot 2024-05-01 at 10.22.31", "png", DocCategory::Screenshot, 96, {"Named like a screenshot"}},
      {"cleanshot_2024", "png", DocCategory::Screenshot, 96, {"Named like a screenshot"}},
      // CamelCase splits CleanShot into "clean shot", which is no screenshot prefix.
      {"CleanShot 2024-05-01", "png", DocCategory::ByKind, 80, {"Image file (.png)"}},
      // The prefixes are whole words: "capture 2" is a screenshot, "Captured", "Snippet" are not.
      {"Capture2", "png", DocCategory::Screenshot, 96, {"Named like a screenshot"}},
      {"snip 20240501", "png", DocCategory::Screenshot, 96, {"Named like a screenshot"}},
      {"Captured moments", "png", DocCategory::ByKind, 80, {"Image file (.png)"}},
      {"Snippet", "png", DocCategory::ByKind, 80, {"Image file (.png)"}},
      {"IMG_2041", "jpg", DocCategory::Photo, 90, {"Camera-style photo name"}},
      {"whatsapp image 2024", "jpeg", DocCategory::Photo, 90, {"Camera-style photo name"}},
      {"holiday", "heic", DocCategory::Photo, 90, {"Camera-style photo name"}},
      {"Screen Recording 2024-05-01 at 10.00.00", "mov", DocCategory::ScreenRecording, 95,
       {"Named like a screen recording"}},
      // The recorders of Linux desktops: GNOME, KDE's Spectacle and others.
      {"Screencast from 2027-03-04 10-00-00", "webm", DocCategory::ScreenRecording, 95,
       {"Named like a screen recording"}},
      {"Screencast_20270304_100000", "mp4", DocCategory::ScreenRecording, 95, {"Named like a screen recording"}},
      {"simplescreenrecorder-2027-03-04_10.00.00", "mkv", DocCategory::ScreenRecording, 95,
       {"Named like a screen recording"}},
      {"Kooha-2027-03-04-10-00-00", "webm", DocCategory::ScreenRecording, 95, {"Named like a screen recording"}},
      {"screencasting tips", "mp4", DocCategory::ByKind, 85, {"Video file (.mp4)"}},
      {"Q3 report", "pdf", DocCategory::Report, 90, {"Name mentions “report”"}},
      {"contract proposal", "pdf", DocCategory::Proposal, 90, {"Name mentions “proposal”"}},
      {"invoice receipt", "pdf", DocCategory::Invoice, 90, {"Name mentions “invoice”"}},
      {"June pay slip", "pdf", DocCategory::Payslip, 90, {"Name mentions “pay slip”"}},
      {"inv 2024 001", "pdf", DocCategory::Invoice, 90, {"Name mentions “inv”"}},
      {"payment inv", "pdf", DocCategory::ByKind, 77, {"PDF file (.pdf)"}},
      {"salaryslipjune", "pdf", DocCategory::Payslip, 86, {"Name contains “salaryslip”"}},
      {"invoicejune2024", "docx", DocCategory::Invoice, 86, {"Name contains “invoice”"}},
      {"invoice", "mp4", DocCategory::ByKind, 85, {"Video file (.mp4)"}},  // keywords are for documents
      {"main", "rs", DocCategory::Code, 80, {"Rust code"}},
      {"scan_001", "pdf", DocCategory::ByKind, 77, {"PDF file (.pdf)"}},
      {"mystery", "xyz", DocCategory::ByKind, 20, {}},
      {"setup", "dmg", DocCategory::ByKind, 90, {"Installer file (.dmg)"}},
  };
  for (const Case& c : cases) {
    const Classification got = classify(c.stem, c.ext);
    EXPECT_EQ(got.category, c.category) << c.stem;
    EXPECT_EQ(got.confidence, c.confidence) << c.stem;
    EXPECT_EQ(got.reasons, c.reasons) << c.stem;
  }
  EXPECT_TRUE(classify("scan_001", "pdf").generic_name);
  // The stem is trimmed and lower-cased before the pattern sees it, hence the outer spaces and the
  // capital here.
  EXPECT_TRUE(classify(" Untitled (2) ", "pdf").generic_name);
  EXPECT_FALSE(classify("Q3 report", "pdf").generic_name);
  EXPECT_EQ(classify("main", "rs").detail, "Rust");
}

// The names screenshot tools give their files in the desktop's language.
TEST(ClassifyFile, ScreenshotNamesInEveryLanguageAreScreenshots) {
  // The names vary in what follows the keyword: a space, an underscore or, in one Chinese row, the
  // digits at once. French appears with both the curly and the straight apostrophe.
  const char* const screenshots[] = {
      "Bildschirmfoto vom 2025-12-01 10-00-02",          // German GNOME
      "Bildschirmfoto_20251201_100001",                  // German KDE Spectacle
      "Bildschirmfoto 2025-12-01 um 10.00.02",           // German macOS
      "Bildschirmfoto_2025-12-01_10-00-02",              // German Xfce
      "Capture d’écran du 2025-12-01 10-00-02",          // French GNOME
      "Capture d'écran_20251201_100001",                 // French KDE
      "Captura de pantalla desde 2025-12-01 10-00-02",   // Spanish GNOME
      "Captura desde 2025-12-01 10-00-02",               // Spanish GNOME, older
      "Captura de pantalla_20251201_100001",             // Spanish KDE
      "Schermata del 2025-12-01 10-00-02",               // Italian GNOME
      "Istantanea schermo del 2025-12-01 10-00-02",      // Italian GNOME
      "Schermata_20251201_100001",                       // Italian KDE
      "Captura de tela de 2025-12-01 10-00-02",          // Brazilian Portuguese GNOME
      "Captura de ecrã de 2025-12-01 10-00-02",          // Portuguese GNOME
      "Schermafdruk van 2025-12-01 10-00-02",            // Dutch GNOME
      "Schermafbeelding 2025-12-01 om 10.00.02",         // Dutch macOS
      "Zrzut ekranu z 2025-12-01 10-00-02",              // Polish GNOME
      "Zrzut ekranu_20251201_100001",                    // Polish KDE
      "Снимок экрана от 2025-12-01 10-00-02",            // Russian GNOME
      "Снимок экрана_20251201_100001",                   // Russian KDE
      "スクリーンショット 2025-12-01 10-00-02",          // Japanese GNOME
      "スクリーンショット_20251201_100001",              // Japanese KDE
      "截图 2025-12-01 10-00-02",                        // Chinese GNOME
      "屏幕截图_20251201_100001",                        // Chinese KDE
      "截屏2025-12-01 10.00.02",                         // Chinese macOS
      "螢幕擷圖 2025-12-01 10-00-02",                    // Chinese (traditional) GNOME
      "스크린샷 2025-12-01 10-00-02",                    // Korean
      "Snímek obrazovky z 2025-12-01 10-00-02",          // Czech
      "Skärmbild från 2025-12-01 10-00-02",              // Swedish
      "Ekran görüntüsü 2025-12-01 10-00-02",             // Turkish
      "Знімок екрана з 2025-12-01 10-00-02",             // Ukrainian
  };
  for (const char* stem : screenshots) {
    // An image extension is needed, since by_kind tests screenshot names only for images.
    const Classification got = classify(stem, "png");
    EXPECT_EQ(got.category, DocCategory::Screenshot) << stem;
    EXPECT_EQ(got.reasons, (std::vector<std::string>{"Named like a screenshot"})) << stem;
  }
  // A word that only begins like one, or the word later in the name, is no screenshot name.
  for (const char* stem : {"Schermatavola", "Bildschirmfotos-Anleitung", "Capturas", "Mein Bildschirmfoto",
                           "Снимок", "Istantaneamente", "schermafdrukken"}) {
    EXPECT_EQ(classify(stem, "png").category, DocCategory::ByKind) << stem;
  }
  // A PDF goes straight to the keywords, so the same name means nothing there.
  EXPECT_EQ(classify("Bildschirmfoto vom 2025-12-01", "pdf").category, DocCategory::ByKind);
}

TEST(ClassifyFile, TextDecidesConfirmsOrDoubts) {
  // No category from the name: the text decides.
  auto got = classify("document", "pdf", kInvoiceText);
  EXPECT_EQ(got.category, DocCategory::Invoice);
  EXPECT_TRUE(got.from_text);
  EXPECT_EQ(got.confidence, 92);
  // The verdict lists four phrases; the confirmation further down names only the first three.
  EXPECT_EQ(got.reasons, (std::vector<std::string>{"Invoice fields found: tax invoice, invoice number, invoice date, bill to",
                                                    "4 amounts in the document"}));
  // The stem has no date, so the text is searched, and 05/03/2024 is read day first.
  EXPECT_EQ(got.doc_date, (CalendarDate{year(2024), month(3), day(5)}));

  // The name's category, confirmed by the text.
  got = classify("March invoice", "pdf", kInvoiceText);
  EXPECT_EQ(got.category, DocCategory::Invoice);
  // The text only supports a category that the name had set, so the flag stays false while the
  // confidence rises from 90 to 94.
  EXPECT_FALSE(got.from_text);
  EXPECT_EQ(got.confidence, 94);
  EXPECT_EQ(got.reasons, (std::vector<std::string>{"Name mentions “invoice”",
                                                    "Contents confirm it: tax invoice, invoice number, invoice date"}));

  // A long text titled as a specification overrules an invoice name.
  got = classify("Quarterly invoice", "pdf", long_text("Product specification for the mobile app"));
  // The name's reason is cleared before the verdict is adopted, which leaves the title as the only
  // reason.
  EXPECT_EQ(got.category, DocCategory::Specification);
  EXPECT_TRUE(got.from_text);
  EXPECT_EQ(got.confidence, 86);
  EXPECT_EQ(got.reasons, (std::vector<std::string>{"Title says it's a specification (“specification”)"}));

  // A long text with no verdict only lowers the confidence.
  got = classify("Quarterly invoice", "pdf", long_text("Notes"));
  EXPECT_EQ(got.category, DocCategory::Invoice);
  // The text is long enough, gives no support and has no verdict to put in place of the name: the
  // category stays, and 90 drops to 62.
  EXPECT_EQ(got.confidence, 62);
  EXPECT_EQ(got.reasons, (std::vector<std::string>{"Name mentions “invoice”",
                                                    "…but the contents read like a long document, not a invoice"}));

  // A short unsupportive text changes nothing; other name categories never consult the text.
  got = classify("Quarterly invoice", "pdf", std::string("hello"));
  // One word is far below the limit, so the lack of support is not held against the name.
  EXPECT_EQ(got.confidence, 90);
  got = classify("Q3 report", "pdf", kInvoiceText);
  // Report is not a money document, so by_text returns before it compares the text, however
  // strongly that speaks for an invoice.
  EXPECT_EQ(got.category, DocCategory::Report);
  EXPECT_EQ(got.reasons.size(), 1u);
}

// Adds the text and the expected kind to the fields of Case, because a saved web page is turned
// from its extension's kind into a Document.
struct TextCase {
  std::string stem;
  std::string ext;
  std::string text;
  DocCategory category;
  FileKind kind;
  int confidence;
  std::vector<std::string> reasons;
};

// Documents whose text asks for payment without being bills, and pages saved from a browser.
TEST(ClassifyFile, TaxNoticesAndSavedWebPages) {
  // Holds no amounts of money, so the expected reasons end with the fields found.
  const std::string notice = "Notice of assessment for income tax 2024\nTax year 2024\nAmount due\nDue date";
  // Speaks of an amount due, a due date and payment terms, as bills do, yet must come out as a tax
  // document.
  const std::string assessment =
      "Tax Office Berlin-Mitte\nNotice of assessment for income tax 2024\nTax year 2024\nTaxable income EUR "
      "48,250.00\nIncome tax assessed EUR 9,812.00\nAlready paid EUR 9,100.00\nAmount due EUR 712.00\n"
      "Due date 15.08.2025\nPayment terms: transfer the amount due by the due date.";
  // Mentions orders and payment options but must yield no verdict, so an undecided page ends in
  // the fallback for documents, at 78.
  const std::string account_page = "Meridian\nYour account\nHello, Ann\nYour orders\nLogin & security\n"
                                   "Addresses\nPayment options\nSign out";
  // The html and htm names with a space take the document route; index and landing-page have none
  // and go to the developer rules. Empty text is treated like none. The last row keeps the kind
  // Other, because a developer match sets the category but not the kind.
  const std::vector<TextCase> cases = {
      {"Steuerbescheid_2024", "pdf", notice, DocCategory::TaxDocument, FileKind::Pdf, 86,
       {"Tax document fields found: notice of assessment, tax year, income tax"}},
      {"Steuerbescheid_2024", "pdf", assessment, DocCategory::TaxDocument, FileKind::Pdf, 86,
       {"Tax document fields found: notice of assessment, tax year, income tax, taxable income",
        "5 amounts in the document"}},
      // A bill that names the tax on it stays a bill.
      {"document", "pdf", kInvoiceText + "\nIncome tax: not applicable", DocCategory::Invoice, FileKind::Pdf, 92,
       {"Invoice fields found: tax invoice, invoice number, invoice date, bill to", "4 amounts in the document"}},
      {"Meridian - Your account", "htm", account_page, DocCategory::ByKind, FileKind::Document, 78,
       {"Document file (.htm)"}},
      {"Meridian - Your account", "html", account_page, DocCategory::ByKind, FileKind::Document, 78,
       {"Document file (.html)"}},
      {"Meridian - Your account", "htm", "", DocCategory::ByKind, FileKind::Document, 78, {"Document file (.htm)"}},
      {"Your Meridian order receipt", "html", account_page, DocCategory::Receipt, FileKind::Document, 90,
       {"Name mentions “receipt”"}},
      {"Meridian - Your statement", "htm", "Account statement\nStatement period May 2025\nOpening balance 10.00",
       DocCategory::Statement, FileKind::Document, 94,
       {"Name mentions “statement”", "Contents confirm it: account statement, statement period, opening balance"}},
      // A page of a web project is code.
      {"index", "html", "<html><body>Hello</body></html>", DocCategory::Code, FileKind::Code, 80, {"HTML code"}},
      {"landing-page", "htm", "Welcome", DocCategory::Code, FileKind::Other, 80, {"HTML code"}},
  };
  for (const TextCase& c : cases) {
    const Classification got = classify(c.stem, c.ext, c.text);
    // The extension is printed too, as the same stem occurs with both htm and html.
    EXPECT_EQ(got.category, c.category) << c.stem << "." << c.ext;
    EXPECT_EQ(got.kind, c.kind) << c.stem << "." << c.ext;
    EXPECT_EQ(got.confidence, c.confidence) << c.stem << "." << c.ext;
    EXPECT_EQ(got.reasons, c.reasons) << c.stem << "." << c.ext;
  }
}

TEST(ClassifyFile, VendorFromNameOrAboveTheBuyer) {
  auto got = classify("aws invoice", "pdf");
  EXPECT_EQ(got.vendor, "AWS");
  EXPECT_EQ(got.reasons.back(), "Vendor AWS in name");

  got = classify("March invoice", "pdf", "Amazon Web Services\n" + kInvoiceText);
  // The added line stands above Bill To, in the part that is searched, and the name holds no brand
  // that would end the search earlier.
  EXPECT_EQ(got.vendor, "AWS");
  EXPECT_EQ(got.reasons.back(), "Vendor AWS found in contents");

  // A brand named only in the buyer's section is not the vendor.
  got = classify("March invoice", "pdf", kInvoiceText + "\nShipped via Amazon");
  // The line is appended after Bill To, outside the part that is searched.
  EXPECT_EQ(got.vendor, std::nullopt);
  // Only money documents look for a vendor in their text.
  got = classify("Q3 report", "pdf", std::string("Amazon quarterly results"));
  EXPECT_EQ(got.vendor, std::nullopt);
}

TEST(ClassifyFile, ImageFacts) {
  ImageFacts camera;
  camera.camera = "Apple iPhone 15";
  camera.photo_date = CalendarDate{year(2024), month(6), day(1)};
  // Camera data is tested before the size rules, so the dimensions play no part in these results.
  camera.width = 4032;
  camera.height = 3024;

  auto got = classify("IMG_2041", "heic", std::nullopt, image_facts(camera, "heic"));
  EXPECT_EQ(got.category, DocCategory::Photo);
  EXPECT_EQ(got.confidence, 93);
  EXPECT_EQ(got.reasons, (std::vector<std::string>{"Taken with Apple iPhone 15"}));
  EXPECT_EQ(got.doc_date, camera.photo_date);

  // Camera data overrules the name; a photo whose text reads like a bill becomes that bill.
  got = classify("invoice", "jpg", std::nullopt, image_facts(camera, "jpg"));
  EXPECT_EQ(got.category, DocCategory::Photo);
  EXPECT_EQ(got.reasons, (std::vector<std::string>{"Taken with Apple iPhone 15"}));
  got = classify("invoice", "jpg", kInvoiceText, image_facts(camera, "jpg"));
  // Three steps act in turn: name and text agree on an invoice at 94, camera data makes it a photo
  // at 93, and photo_of_document takes up the text's verdict, whose 92 is capped at 88.
  EXPECT_EQ(got.category, DocCategory::Invoice);
  EXPECT_EQ(got.confidence, 88);
  EXPECT_TRUE(got.from_text);
  // An assertion that stops the test, because the lines below index into the list.
  ASSERT_EQ(got.reasons.size(), 3u);
  EXPECT_EQ(got.reasons[0], "A photo of a document — its text reads like invoice");
  EXPECT_EQ(got.reasons[1], "Invoice fields found: tax invoice, invoice number, invoice date, bill to");

  ImageFacts marked;
  marked.screenshot_marker = true;
  got = classify("Screenshot 2024-05-01 at 10.22.31", "png", std::nullopt, image_facts(marked));
  // The name gives 96 and the marker lifts it to 97, adding a second reason.
  EXPECT_EQ(got.confidence, 97);
  EXPECT_EQ(got.reasons,
            (std::vector<std::string>{"Named like a screenshot", "Screenshot tag inside the file confirms it"}));
  got = classify("poster", "png", std::nullopt, image_facts(marked));
  EXPECT_EQ(got.category, DocCategory::Screenshot);
  EXPECT_EQ(got.reasons, (std::vector<std::string>{"Marked as a screenshot inside the file"}));

  ImageFacts screen;
  screen.is_png = true;
  screen.width = 1080;
  screen.height = 1920;
  got = classify("poster", "png", std::nullopt, image_facts(screen));
  EXPECT_EQ(got.category, DocCategory::Screenshot);
  EXPECT_EQ(got.confidence, 85);
  EXPECT_EQ(got.reasons, (std::vector<std::string>{"Exactly screen-sized (1080×1920) with no camera data"}));
  // The same screen saved as a bitmap is one too; as a lossy JPEG it may be any picture of that size.
  ImageFacts bitmap = screen;
  bitmap.is_png = false;
  bitmap.is_bmp = true;
  EXPECT_EQ(classify("poster", "bmp", std::nullopt, image_facts(bitmap)).category, DocCategory::Screenshot);
  bitmap.is_bmp = false;
  // With both lossless flags off the size is not looked at, and nothing else decides.
  EXPECT_EQ(classify("poster", "jpg", std::nullopt, image_facts(bitmap)).category, DocCategory::ByKind);
  // 1000×1920 is no screen size, so the decision falls to the Retina flag, with 82 instead of 85.
  screen.width = 1000;
  screen.retina_png = true;
  got = classify("poster", "png", std::nullopt, image_facts(screen));
  EXPECT_EQ(got.confidence, 82);
  EXPECT_EQ(got.reasons, (std::vector<std::string>{"Retina PNG with no camera data — typical of screen captures"}));
  // A name that already decided keeps its category.
  got = classify("company logo", "png", std::nullopt, image_facts(screen));
  // The same facts gave a screenshot above; here a keyword has decided first, so the Retina rule
  // is skipped.
  EXPECT_EQ(got.category, DocCategory::Logo);
}

TEST(ClassifyFile, ContentFactsOverruleTheName) {
  ContentFacts pdf;
  pdf.ext = "txt";
  pdf.sniffed_ext = "pdf";
  pdf.sniffed_kind = FileKind::Pdf;
  pdf.kind_from_content = true;
  auto got = classify("notes", "txt", std::nullopt, pdf);
  EXPECT_EQ(got.kind, FileKind::Pdf);
  EXPECT_EQ(got.suggested_ext, "pdf");
  // The note on the extension is put in front, and the fallback reason names the extension found,
  // not the one in the name.
  EXPECT_EQ(got.reasons, (std::vector<std::string>{"Contents are really a PDF (it is named .txt)", "PDF file (.pdf)"}));

  ContentFacts image;
  image.sniffed_ext = "png";
  image.kind_from_content = true;
  got = classify("download", "", std::nullopt, image);
  // The article follows the label's first letter, and an empty extension changes the ending in
  // brackets.
  EXPECT_EQ(got.reasons.front(), "Contents are really an Image (it has no extension)");

  ContentFacts secret;
  secret.ext = "pem";
  secret.secret_kind = SecretKind::PrivateKey;
  // The stem holds a brand and a date, yet both results below stay empty because a secret ends the
  // run before vendor and date are looked for.
  got = classify("aws key 2024-01-01", "pem", std::nullopt, secret);
  EXPECT_EQ(got.category, DocCategory::SshKey);
  EXPECT_EQ(got.confidence, 97);
  EXPECT_EQ(got.reasons, (std::vector<std::string>{"Contains a private key"}));
  EXPECT_EQ(got.vendor, std::nullopt);
  EXPECT_EQ(got.doc_date, std::nullopt);
}

}  // namespace
}  // namespace quorvel
