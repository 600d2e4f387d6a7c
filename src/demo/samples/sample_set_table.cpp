/*
 * Holds the demo's sample files as one constant table, from which the files' bytes, ages and
 * expected lengths are taken. A row's kind decides which other fields count: text rows leave the
 * pattern empty, pattern rows leave the text empty, and the JPEG rows alone fill in model and
 * taken. Names and contents disagree on purpose in places, as with the PDFs called "document" and
 * "photo.jpg", so an extension says nothing certain about a row's kind.
 */
#include "demo/samples/sample_set.h"

namespace quorvel {

// The table is built on the first call and shared by later ones. Sizes are exact and must change
// with the content: "quarterly numbers" is 17 bytes, and the 400 x 400 logo is 20,400 bytes of
// rows plus 11 of zlib wrapping and 75 of other PNG bytes, 20,486 in all. The two report files
// share their text, which makes them exact duplicates. The loose files under project-assets belong
// to the zip of that name, so their paths must be renamed together, and "Desktop/My Project" must
// match the folder that the sandbox settings protect.
const std::vector<SampleSpec>& sample_set() {
  // rel, kind, text, pattern, age, size[, model, taken]
  static const std::vector<SampleSpec> samples = {
    {"Downloads/amazon_invoice_3491.pdf", SampleKind::pdf, "Amazon Tax Invoice Invoice No: IN-3491 Invoice Date: 12 Sep 2026 Sold by: Appario Retail GSTIN 27AABCK6307L1ZT Apple MacBook Air M3 Qty 1 Grand Total Rs 1,14,900.00", {}, 18, 767},
    {"Downloads/scan00034.pdf", SampleKind::pdf, "TAX INVOICE Acme Traders Invoice Date: 29 Sep 2026 Paid via Razorpay", {}, 1, 670},
    {"Downloads/document", SampleKind::pdf, "Uber Payment Receipt Receipt No: R-88213 Trip on 3 Sep 2026 Amount Paid Rs 412.00 Payment method UPI Transaction ID 7781", {}, 27, 723},
    {"Downloads/photo.jpg", SampleKind::pdf, "Account statement Statement period September 2026 HDFC Bank", {}, 5, 661},
    {"Downloads/Tamburn Proposal Final v3.pdf", SampleKind::pdf, "Proposal for Tamburn ERP", {}, 9, 626},
    {"Downloads/contract_acme_signed.pdf", SampleKind::pdf, "This Agreement is made between Acme and you", {}, 40, 645},
    {"Downloads/resume_2026.pdf", SampleKind::pdf, "Curriculum vitae Work experience", {}, 60, 634},
    {"Downloads/image (3).png", SampleKind::pattern_png, "", {1740, 720, 0xFAF6F6, true}, 2, 157871},
    {"Downloads/Screenshot 2026-09-12 at 10.14.03.png", SampleKind::pattern_png, "", {1440, 900, 0xFAFAFA, true}, 18, 163091},
    {"Downloads/holiday.jpg", SampleKind::jpeg, "Apple", {}, 90, 16100, "iPhone 15 Pro", "2025:06:14 08:20:16"},
    {"Downloads/IMG_4821.jpg", SampleKind::jpeg, "Canon", {}, 200, 16099, "Canon EOS R6", "2024:12:24 19:02:11"},
    {"Downloads/report.xlsx", SampleKind::plain, "quarterly numbers", {}, 12, 17},
    {"Downloads/report (1).xlsx", SampleKind::plain, "quarterly numbers", {}, 12, 17},
    {"Downloads/Q3 Budget v1.xlsx", SampleKind::plain, "budget draft one", {}, 30, 16},
    {"Downloads/Q3 Budget v2.xlsx", SampleKind::plain, "budget draft two", {}, 20, 16},
    {"Downloads/Q3 Budget final.xlsx", SampleKind::plain, "budget final numbers", {}, 10, 20},
    {"Downloads/project-assets.zip", SampleKind::zip, "", {}, 15, 0},
    {"Downloads/project-assets/logo.svg", SampleKind::plain, "<svg/>", {}, 15, 6},
    {"Downloads/project-assets/brand.pdf", SampleKind::plain, "brand book", {}, 15, 10},
    {"Downloads/project-assets/fonts/Inter.ttf", SampleKind::plain, "font", {}, 15, 4},
    {"Downloads/OldApp-2.1.dmg", SampleKind::plain, "installer image", {}, 60, 15},
    {"Downloads/NewTool.dmg", SampleKind::plain, "fresh installer", {}, 1, 15},
    {"Downloads/notes.txt", SampleKind::plain, "Meeting notes for Tamburn rollout", {}, 3, 33},
    {"Downloads/image (7).png", SampleKind::text_screenshot_png, "UNCAUGHT TYPEERROR: X IS UNDEFINED\nAT MAIN.JS LINE 12\nCONSOLE ERROR 500 SERVER", {}, 4, 42821},
    {"Downloads/IMG_0042.png", SampleKind::text_png, "ZENTROVA\nVISITING CARD\nCALL 9180726354", {}, 6, 20626},
    {"Downloads/ZentRova_logo.png", SampleKind::pattern_png, "", {400, 400, 0xFFFFFF, false}, 6, 20486},
    {"Downloads/zentrova-proposal.pdf", SampleKind::pdf, "Proposal for ZentRova Technologies Pvt Ltd website redesign", {}, 7, 661},
    {"Downloads/scan00071.pdf", SampleKind::pdf, "ZentRova Technologies Pvt Ltd Tax Invoice Invoice No: ZR-0099 Invoice Date: 02 Sep 2026 GSTIN 29BFKCZ8642N1ZK Grand Total Rs 59,000.00", {}, 8, 737},
    {"Downloads/mystery.xyz", SampleKind::plain, "???", {}, 7, 3},
    {"Downloads/movie.mp4.crdownload", SampleKind::plain, "partial download", {}, 0, 16},
    {"Desktop/Screen Recording 2026-09-01 at 4.00.18 PM.mov", SampleKind::plain, "recording", {}, 29, 9},
    {"Desktop/budget.xlsx", SampleKind::plain, "household budget", {}, 8, 16},
    {"Desktop/My Project/todo.md", SampleKind::plain, "folders are never touched", {}, 4, 25},
  };
  // The reference stays valid until the program's static objects are destroyed, and the string
  // views in the rows point at literals, so callers may keep either without copying.
  return samples;
}

}  // namespace quorvel
