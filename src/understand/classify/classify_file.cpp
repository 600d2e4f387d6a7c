/*
 * Fills one Classification by passing a file through rules whose order decides the outcome. A
 * Cascade is built for each call: its constructor settles which extension to believe, by_kind
 * picks the rule to start from, and the later rules run on from there. The rules share result_,
 * where the category ByKind means that nothing has decided yet, so each can leave a decision
 * alone, confirm it or replace it. The text is scored at most once. The vendor search and the
 * fallback come late because they depend on the category reached.
 */
#include "understand/classify/classify_file.h"

#include <fmt/format.h>

#include <algorithm>
#include <initializer_list>
#include <string>

#include "entities/parties/bill_to.h"
#include "entities/parties/known_brands.h"
#include "understand/classify/keyword_tables.h"
#include "understand/classify/screenshot_names.h"
#include "understand/classify/text_scores.h"
#include "understand/devsmart/developer_file.h"
#include "understand/reasons.h"
#include "understand/words/patterns.h"
#include "util/screen_sizes.h"
#include "util/text/name_words.h"
#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

// by_text returns below this count, so 1,200 words are still too few to doubt a money document's
// name and 1,201 are enough.
constexpr size_t kLongDocumentWords = 1201;
constexpr size_t kDateSearchChars = 4000;
constexpr uint8_t kPhotoOfDocumentMaxConfidence = 88;

using Categories = std::initializer_list<DocCategory>;

bool is_one_of(DocCategory category, Categories set) {
  return std::find(set.begin(), set.end(), category) != set.end();
}

bool is_one_of(FileKind kind, std::initializer_list<FileKind> set) {
  return std::find(set.begin(), set.end(), kind) != set.end();
}

// Whole-word prefix: "capture 2" begins with "capture", "captured" does not.
bool words_begin_with(std::string_view words, std::initializer_list<std::string_view> prefixes) {
  return std::any_of(prefixes.begin(), prefixes.end(), [&](std::string_view prefix) {
    return words.starts_with(prefix) && (words.size() == prefix.size() || words[prefix.size()] == ' ');
  });
}

bool is_readable_kind(FileKind kind) {
  return is_one_of(kind, {FileKind::Pdf, FileKind::Document, FileKind::Spreadsheet, FileKind::Presentation});
}

// Used only when no rule has set a category. The switch has no default, so a compiler that warns
// about missing enumerators points here when a kind is added.
uint8_t fallback_confidence(FileKind kind) {
  switch (kind) {
    case FileKind::Pdf: return 77;
    case FileKind::Document: return 78;
    case FileKind::Spreadsheet: return 80;
    case FileKind::Presentation: return 82;
    case FileKind::Image: return 80;
    case FileKind::Video: return 85;
    case FileKind::Audio: return 85;
    case FileKind::Archive: return 76;
    case FileKind::Installer: return 90;
    case FileKind::Code: return 75;
    case FileKind::Design: return 85;
    case FileKind::Font: return 90;
    case FileKind::Ebook: return 88;
    case FileKind::Certificate: return 82;
    case FileKind::Folder: return 20;
    case FileKind::Other: return 20;
  }
  return 20;
}

// The rules of classification in the order they apply, over one file.
class Cascade {
 public:
  // Borrows its input: the stem, extension and text are views and the facts and clock are
  // references, so the arguments must outlive the object. Empty text is stored like missing text,
  // and has_text is false for both.
  Cascade(std::string_view stem, std::string_view extension, std::optional<std::string_view> text,
          const std::optional<ContentFacts>& facts, const Clock& clock)
      : stem_(stem), name_extension_(extension), text_(text && !text->empty() ? *text : std::string_view()),
        facts_(facts), clock_(clock) {
    working_extension_ = std::string(extension);
    // The sniffed extension wins only when the facts say that the kind came from the content. For
    // notes.txt with a sniffed pdf, the rules work with pdf, while name_extension_ keeps txt for
    // the message.
    if (facts && facts->kind_from_content && facts->sniffed_ext) {
      working_extension_ = *facts->sniffed_ext;
      extension_from_content_ = true;
    }
    result_.kind = file_kind_from_extension(working_extension_);
    words_ = name_to_words(stem);
    lower_stem_ = lower_case(stem);
  }

  // A secret ends the run at once, so its result carries no vendor, date, generic-name flag or
  // suggested extension. Otherwise the switch enters at the step by_kind returned and falls
  // through the later ones.
  Classification run() {
    if (classify_secret()) return std::move(result_);
    switch (by_kind()) {
      case Next::NameKeywords:
        by_name_keywords();
        by_text();
        [[fallthrough]];
      case Next::DeveloperRules:
        by_developer_rules();
        [[fallthrough]];
      case Next::ImageFacts:
        by_image_facts();
    }
    // Camera data may have made the file a photo only just now, so this follows by_image_facts.
    // The extension note goes to the front of the reasons and must come after the rules that clear
    // them.
    photo_of_document();
    note_wrong_extension();
    find_vendor();
    find_document_date();
    fall_back_to_kind();
    result_.generic_name = generic_name_pattern().search(lower_case(trim_white_space(stem_)));
    // A member is not moved implicitly on return; the move gives result_ away, so run is good for
    // one call.
    return std::move(result_);
  }

 private:
  enum class Next { NameKeywords, DeveloperRules, ImageFacts };

  bool undecided() const { return result_.category == DocCategory::ByKind; }
  bool has_text() const { return !text_.empty(); }

  void decide(DocCategory category, uint8_t confidence, std::string reason) {
    result_.category = category;
    result_.confidence = confidence;
    result_.reasons.push_back(std::move(reason));
  }

  // A later rule that overrules what was decided before, reasons included.
  void redecide(DocCategory category, uint8_t confidence, std::string reason) {
    result_.reasons.clear();
    result_.from_text = false;
    decide(category, confidence, std::move(reason));
  }

  // Appends the reasons, so a caller that overrules must clear the list first, and
  // photo_of_document can put its own line ahead of them.
  void adopt(const TextVerdict& verdict) {
    result_.category = verdict.category;
    result_.confidence = verdict.confidence;
    result_.reasons.insert(result_.reasons.end(), verdict.reasons.begin(), verdict.reasons.end());
    result_.from_text = true;
  }

  // Scores the text on first use and works out the verdict with it. The separate flag is needed
  // because a text can yield no scores, and an empty optional alone would have it scored again on
  // each call.
  const std::optional<TextScores>& scores() {
    if (!scores_computed_) {
      scores_ = score_text(text_);
      verdict_ = scores_ ? decide_from_text(*scores_) : std::nullopt;
      scores_computed_ = true;
    }
    return scores_;
  }

  const std::optional<TextVerdict>& verdict() {
    scores();
    return verdict_;
  }

  bool classify_secret() {
    if (!facts_ || !facts_->secret_kind) return false;
    const auto match = detect_developer_file(stem_, working_extension_, facts_->secret_kind);
    if (!match) return false;
    decide(match->category, match->confidence, match->reason);
    result_.detail = match->detail;
    return true;
  }

  // A browser saves a page under its title ("Meridian - Your account.htm"); source files are not
  // named with spaces. Such a page is read as a document, never taken for code.
  bool is_saved_web_page() const {
    return (working_extension_ == "htm" || working_extension_ == "html") && stem_.find(' ') != std::string_view::npos;
  }

  Next by_kind() {
    // Must come before the kind is read: as a Document the page takes the keyword and text route,
    // and the flag later keeps by_developer_rules from calling it code.
    if (is_saved_web_page()) {
      result_.kind = FileKind::Document;
      saved_web_page_ = true;
    }
    const FileKind kind = result_.kind;
    if (is_readable_kind(kind)) return Next::NameKeywords;
    if (kind == FileKind::Image) {
      // Tested before the camera rule, which takes any heic image: a heic file named Screenshot is
      // a screenshot, not a photo.
      if (words_begin_with(words_, {"screenshot", "screen shot", "cleanshot", "snip", "capture"}) ||
          begins_with_localized_screenshot_name(lower_stem_)) {
        decide(DocCategory::Screenshot, 96, std::string(reasons::kNamedLikeScreenshot));
        return Next::ImageFacts;
      }
      if (camera_name_pattern().search(lower_stem_) || words_begin_with(words_, {"whatsapp image"}) ||
          working_extension_ == "heic") {
        decide(DocCategory::Photo, 90, std::string(reasons::kCameraStyleName));
        return Next::ImageFacts;
      }
      return Next::NameKeywords;
    }
    // GNOME names its recordings "Screencast from …", KDE's Spectacle "Screencast_…".
    if (kind == FileKind::Video &&
        words_begin_with(words_, {"screen recording", "screenrecording", "cleanshot", "screencast",
                                  "simplescreenrecorder", "kooha", "vokoscreen"})) {
      decide(DocCategory::ScreenRecording, 95, std::string(reasons::kNamedLikeScreenRecording));
      return Next::ImageFacts;
    }
    return Next::DeveloperRules;
  }

  bool name_has_keyword(std::string_view keyword) const {
    // "inv 2024 001" passes both tests; "payment inv" fails the second because nothing follows the
    // word.
    if (!contains_whole_word(words_, keyword)) return false;
    return keyword != "inv" || words_.find("inv ") != std::string::npos;  // "inv" only before another word
  }

  // The first matching row wins, except that a row of a preferred category takes over from an
  // earlier match and ends the search: "contract proposal" becomes a proposal even if a contract
  // row comes first. Parts of words are tried only when no whole word matched, and give 86 instead
  // of 90.
  void by_name_keywords() {
    const CategoryPhrase* chosen = nullptr;
    for (const CategoryPhrase& row : name_keywords()) {
      if (!name_has_keyword(row.phrase)) continue;
      const bool preferred = is_one_of(row.category, {DocCategory::Proposal, DocCategory::Specification,
                                                      DocCategory::Manual, DocCategory::Education});
      if (preferred) {
        chosen = &row;
        break;
      }
      if (!chosen) chosen = &row;
    }
    if (chosen) {
      decide(chosen->category, 90, fmt::format(reasons::kNameMentions, chosen->phrase));
      return;
    }
    const auto words = split_white_space(words_);
    for (const CategoryPhrase& row : name_substring_keywords()) {
      const bool inside = std::any_of(words.begin(), words.end(), [&](std::string_view word) {
        return word.size() > row.phrase.size() && word.find(row.phrase) != std::string_view::npos;
      });
      if (inside) {
        decide(row.category, 86, fmt::format(reasons::kNameContains, row.phrase));
        return;
      }
    }
  }

  // Lets the text decide an undecided file, and otherwise only tests names that claim a money
  // document. Support raises the confidence to 94; a long text without support replaces the
  // category or lowers the confidence; a short one changes nothing.
  void by_text() {
    if (!has_text() || !(is_readable_kind(result_.kind) || result_.kind == FileKind::Image)) return;
    if (!scores()) return;
    if (undecided()) {
      if (verdict()) adopt(*verdict());
      return;
    }
    const DocCategory named = result_.category;
    if (!is_money_document(named)) return;
    if (text_supports(*scores_, named)) {
      result_.reasons.push_back(fmt::format(reasons::kContentsConfirm, first_hits(*scores_, named, 3)));
      result_.confidence = 94;
      return;
    }
    if (scores_->word_count < kLongDocumentWords) return;
    const Categories long_documents = {DocCategory::Proposal, DocCategory::Report, DocCategory::Specification,
                                       DocCategory::Manual, DocCategory::Education};
    // Only these categories may overrule the name; with another verdict, or none, the name's
    // category stays, at 62. The reasons are cleared because adopt appends.
    if (verdict() && is_one_of(verdict()->category, long_documents)) {
      result_.reasons.clear();
      adopt(*verdict());
      return;
    }
    result_.reasons.push_back(fmt::format(reasons::kReadsLikeLongDocument, lower_label(named)));
    result_.confidence = 62;
  }

  void by_developer_rules() {
    if (!undecided() || saved_web_page_) return;
    const auto match = detect_developer_file(stem_, working_extension_, std::nullopt);
    if (!match) return;
    decide(match->category, match->confidence, match->reason);
    result_.detail = match->detail;
  }

  // A marker or camera data overrules the name and the text; the size and Retina signs count only
  // while nothing has decided.
  void by_image_facts() {
    if (result_.kind != FileKind::Image || !facts_ || !facts_->image) return;
    const ImageFacts& image = *facts_->image;
    if (image.screenshot_marker) {
      if (result_.category == DocCategory::Screenshot) {
        result_.reasons.emplace_back(reasons::kScreenshotTagConfirms);
        // Raises the 96 of a name match to 97. The template argument is needed because the literal
        // is an int and the member a uint8_t.
        result_.confidence = std::max<uint8_t>(result_.confidence, 97);
      } else {
        redecide(DocCategory::Screenshot, 97, std::string(reasons::kMarkedAsScreenshot));
      }
      return;
    }
    if (image.camera) {
      redecide(DocCategory::Photo, 93, fmt::format(reasons::kTakenWith, *image.camera));
      // Kept for find_document_date, where it goes before dates in the name or text, even if the
      // photo turns out to show a bill.
      photo_date_ = image.photo_date;
      return;
    }
    if (!undecided()) return;
    // Screen capture saves a lossless picture: a PNG, or on Windows also a BMP.
    if ((image.is_png || image.is_bmp) && is_screen_size(image.width, image.height)) {
      const std::string size = fmt::format(reasons::kPixelSize, image.width, image.height);
      decide(DocCategory::Screenshot, 85, fmt::format(reasons::kScreenSized, size));
    } else if (image.retina_png) {
      decide(DocCategory::Screenshot, 82, std::string(reasons::kRetinaPng));
    }
  }

  // IMG_2041 goes past by_text, so its text is first scored here; an image that went through
  // by_text uses the stored verdict. A verdict below 80 or of another category leaves the photo as
  // it is.
  void photo_of_document() {
    if (result_.kind != FileKind::Image || result_.category != DocCategory::Photo || !has_text()) return;
    const auto& found = verdict();
    const Categories documents = {DocCategory::Invoice,     DocCategory::Receipt,    DocCategory::Payslip,
                                  DocCategory::Statement,   DocCategory::TaxDocument, DocCategory::Quotation,
                                  DocCategory::Contract,    DocCategory::IdDocument, DocCategory::HealthRecord,
                                  DocCategory::SshKey,      DocCategory::Secret,     DocCategory::ConnectionFile};
    if (!found || !is_one_of(found->category, documents) || found->confidence < 80) return;
    result_.reasons = {fmt::format(reasons::kPhotoOfDocument, lower_label(found->category))};
    adopt(*found);
    result_.confidence = std::min(found->confidence, kPhotoOfDocumentMaxConfidence);
  }

  void note_wrong_extension() {
    if (!extension_from_content_) return;
    const std::string_view label = file_kind_label(result_.kind);
    // Picks the article from the label's capital first letter: "an Image", "a PDF".
    const bool vowel = !label.empty() && std::string_view("AEIOU").find(label.front()) != std::string_view::npos;
    const std::string named = name_extension_.empty() ? std::string(reasons::kHasNoExtension)
                                                      : fmt::format(reasons::kIsNamed, name_extension_);
    result_.reasons.insert(result_.reasons.begin(),
                           fmt::format(reasons::kContentsAreReally, vowel ? "an" : "a", label, named));
    result_.suggested_ext = working_extension_;
  }

  void find_vendor() {
    if (const auto brand = match_known_brand(words_)) {
      result_.vendor = std::string(*brand);
      result_.reasons.push_back(fmt::format(reasons::kVendorInName, *brand));
      return;
    }
    if (!is_money_document(result_.category) || !has_text()) return;
    const BillToMatch match = find_bill_to_marker(text_);
    // Only the part before the buyer's section is searched, so a brand named as the customer is
    // not taken for the seller.
    if (const auto brand = match_known_brand(name_to_words(text_before_bill_to(match)))) {
      result_.vendor = std::string(*brand);
      result_.reasons.push_back(fmt::format(reasons::kVendorInContents, *brand));
    }
  }

  // The first source that yields a date wins: camera, then name, then the opening of the text.
  // Camera data without a date falls through to the name.
  void find_document_date() {
    if (photo_date_) {
      result_.doc_date = photo_date_;
    } else if (auto in_name = first_date_in_text(stem_, clock_)) {
      result_.doc_date = in_name;
    } else if (has_text()) {
      result_.doc_date = first_date_in_text(utf8::first_chars(text_, kDateSearchChars), clock_);
    }
  }

  // An unknown kind gets confidence 20 and no reason, so mystery.xyz ends with an empty list.
  void fall_back_to_kind() {
    if (!undecided()) return;
    result_.confidence = fallback_confidence(result_.kind);
    if (result_.kind == FileKind::Other) return;
    result_.reasons.push_back(fmt::format(reasons::kKindFile, file_kind_label(result_.kind), working_extension_));
  }

  std::string_view stem_;
  std::string_view name_extension_;
  std::string_view text_;
  const std::optional<ContentFacts>& facts_;
  const Clock& clock_;
  std::string working_extension_;
  bool extension_from_content_ = false;
  bool saved_web_page_ = false;
  std::string words_;
  std::string lower_stem_;
  std::optional<CalendarDate> photo_date_;
  bool scores_computed_ = false;
  std::optional<TextScores> scores_;
  std::optional<TextVerdict> verdict_;
  Classification result_;
};

}  // namespace

Classification classify_file(std::string_view stem, std::string_view extension, std::optional<std::string_view> text,
                             const std::optional<ContentFacts>& facts, const Clock& clock) {
  return Cascade(stem, extension, text, facts, clock).run();
}

}  // namespace quorvel
