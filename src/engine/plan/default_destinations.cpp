/*
 * Looks up the default folder, date-layout class and search names for a file, and the library
 * folder that counts as its home. default_row reads the category table for a real category and the
 * kind table only for ByKind, so a file is governed by one table or the other. library_root uses
 * no table and decides from category and kind together. The row says where a file goes by default,
 * while the root helps to rank folders the user already has.
 */
#include "engine/plan/default_destinations.h"

#include <vector>


namespace quorvel {
namespace {

// Pairs a category with its row; the category is the search key, and of two rows with the same one
// only the first would be reached.
struct CategoryRow {
  DocCategory category;
  DefaultRow row;
};

struct KindRow {
  FileKind kind;
  DefaultRow row;
};

// One row per category, in category order.
const std::vector<CategoryRow>& category_rows() {
  // Built on first use and kept until the program ends, because default_row hands out pointers
  // into it. The folder is a string_view and owns nothing, so it must refer to text that lasts as
  // long, such as these literals. For an invoice with neither an "invoices" nor a "bills" folder
  // the first row gives Documents/Finance/Invoices, and VendorYear lets smart make that
  // Invoices/Acme/2024.
  static const std::vector<CategoryRow> rows = {
      {DocCategory::Invoice, {"Documents/Finance/Invoices", LayoutClass::VendorYear, {"invoices", "bills"}}},
      {DocCategory::Receipt, {"Documents/Finance/Receipts", LayoutClass::Year, {"receipts"}}},
      {DocCategory::Payslip, {"Documents/Finance/Payslips", LayoutClass::Year, {"payslips", "salary slips", "salary"}}},
      {DocCategory::Statement, {"Documents/Finance/Statements", LayoutClass::Year, {"statements", "bank statements"}}},
      {DocCategory::TaxDocument, {"Documents/Finance/Tax", LayoutClass::Year, {"tax", "taxes"}}},
      {DocCategory::Quotation, {"Documents/Finance/Quotations", LayoutClass::None, {"quotations", "quotes", "estimates"}}},
      {DocCategory::Contract, {"Documents/Contracts", LayoutClass::None, {"contracts", "agreements", "legal"}}},
      {DocCategory::Proposal, {"Documents/Proposals", LayoutClass::None, {"proposals"}}},
      {DocCategory::Resume, {"Documents/Career", LayoutClass::None, {"career", "resumes", "resume", "cv"}}},
      {DocCategory::Travel, {"Documents/Travel", LayoutClass::Year, {"travel", "trips", "tickets"}}},
      {DocCategory::Report, {"Documents/Reports", LayoutClass::None, {"reports"}}},
      {DocCategory::Specification, {"Documents/Specs", LayoutClass::None, {"specs", "specifications", "requirements", "product specs"}}},
      {DocCategory::Manual, {"Documents/Manuals", LayoutClass::None, {"manuals", "guides", "documentation"}}},
      {DocCategory::Education, {"Documents/Education", LayoutClass::None, {"education", "college", "university", "school", "studies", "courses"}}},
      {DocCategory::EmploymentLetter, {"Documents/Career", LayoutClass::None, {"career", "resumes", "resume", "cv"}}},
      {DocCategory::IdDocument, {"Documents/Personal/IDs", LayoutClass::None, {"ids", "identity", "id proofs", "kyc"}}},
      {DocCategory::HealthRecord, {"Documents/Health", LayoutClass::Year, {"health", "medical"}}},
      {DocCategory::Screenshot, {"Pictures/Screenshots", LayoutClass::Month, {"screenshots", "screen shots"}}},
      {DocCategory::ScreenRecording, {"Videos/Screen Recordings", LayoutClass::None, {"screen recordings", "recordings"}}},
      {DocCategory::Photo, {"Pictures/Photos", LayoutClass::Year, {"photos"}}},
      {DocCategory::SshKey, {"Documents/Security/SSH Keys", LayoutClass::None, {"ssh keys", "ssh"}}},
      {DocCategory::Secret, {"Documents/Security/Secrets", LayoutClass::None, {"secrets", "credentials"}}},
      {DocCategory::ConnectionFile, {"Documents/Security/Connections", LayoutClass::None, {"connections", "remote connections"}}},
      {DocCategory::Certificate, {"Documents/Certificates", LayoutClass::None, {"certificates", "certs"}}},
      {DocCategory::ApiCollection, {"Documents/Development/API Collections", LayoutClass::None, {"api collections", "postman"}}},
      {DocCategory::ApiSpec, {"Documents/Development/API Specs", LayoutClass::None, {"api specs", "api docs"}}},
      {DocCategory::Log, {"Documents/Development/Logs", LayoutClass::None, {"logs"}}},
      {DocCategory::Notebook, {"Documents/Development/Notebooks", LayoutClass::None, {"notebooks", "jupyter"}}},
      {DocCategory::AppBuild, {"Documents/Development/Builds", LayoutClass::None, {"builds", "app builds", "apks"}}},
      {DocCategory::DatabaseDump, {"Documents/Backups/Databases", LayoutClass::None, {"databases", "database backups", "db backups"}}},
      {DocCategory::ConfigFile, {"Documents/Development/Config", LayoutClass::None, {"config", "configs"}}},
      {DocCategory::Code, {"Documents/Code Snippets", LayoutClass::None, {"code snippets", "snippets"}}},
      {DocCategory::DesignFile, {"Documents/Design", LayoutClass::None, {"design", "designs"}}},
      {DocCategory::DesignExport, {"Pictures/Design Exports", LayoutClass::Month, {"design exports", "exports"}}},
      {DocCategory::StockPhoto, {"Pictures/Stock Photos", LayoutClass::None, {"stock photos", "stock"}}},
      {DocCategory::Mockup, {"Pictures/Mockups", LayoutClass::None, {"mockups"}}},
      {DocCategory::Logo, {"Pictures/Logos", LayoutClass::None, {"logos"}}},
      {DocCategory::Icon, {"Pictures/Icons", LayoutClass::None, {"icons"}}},
  };
  return rows;
}

// Files without a category; installers, folders and other files have no row.
const std::vector<KindRow>& kind_rows() {
  // The layout class is None throughout, so smart gives these default folders no date part.
  // Video's folder is the videos folder itself, with nothing below it. Code, Design and
  // Certificate name the same folders as the Code, DesignFile and Certificate categories, so both
  // ways of classifying such a file lead to one default place.
  static const std::vector<KindRow> rows = {
      {FileKind::Pdf, {"Documents/PDFs", LayoutClass::None, {"pdfs"}}},
      {FileKind::Document, {"Documents/Docs", LayoutClass::None, {"docs"}}},
      {FileKind::Spreadsheet, {"Documents/Spreadsheets", LayoutClass::None, {"spreadsheets", "sheets"}}},
      {FileKind::Presentation, {"Documents/Presentations", LayoutClass::None, {"presentations", "slides", "decks"}}},
      {FileKind::Image, {"Pictures/Images", LayoutClass::None, {"images"}}},
      {FileKind::Video, {"Videos", LayoutClass::None, {"videos"}}},
      {FileKind::Audio, {"Music/Audio", LayoutClass::None, {"audio"}}},
      {FileKind::Archive, {"Documents/Archives", LayoutClass::None, {"archives", "zips"}}},
      {FileKind::Code, {"Documents/Code Snippets", LayoutClass::None, {"snippets", "code snippets"}}},
      {FileKind::Design, {"Documents/Design", LayoutClass::None, {"design", "designs"}}},
      {FileKind::Font, {"Documents/Fonts", LayoutClass::None, {"fonts"}}},
      {FileKind::Ebook, {"Documents/Books", LayoutClass::None, {"books", "ebooks"}}},
      {FileKind::Certificate, {"Documents/Certificates", LayoutClass::None, {"certificates", "certs", "keys"}}},
  };
  return rows;
}

}  // namespace

const DefaultRow* default_row(DocCategory category, FileKind kind) {
  // A real category decides alone: an invoice that is an image still gets the invoice row, and the
  // kind is not looked at.
  if (category != DocCategory::ByKind) {
    for (const auto& entry : category_rows()) {
      if (entry.category == category) return &entry.row;
    }
    // There is no second try with the kind table; default_destination takes null as having no
    // destination to offer.
    return nullptr;
  }
  for (const auto& entry : kind_rows()) {
    if (entry.kind == kind) return &entry.row;
  }
  return nullptr;
}

std::filesystem::path library_root(DocCategory category, FileKind kind, const StandardFolders& standard) {
  using enum DocCategory;
  // Video comes before the category switch, so a Photo whose kind is Video belongs to the videos
  // folder and not to pictures.
  if (kind == FileKind::Video || category == ScreenRecording) return standard[StandardFolder::Videos];
  // These categories mean pictures for any kind but video, so an icon stored as a design file
  // still has Pictures as its root.
  switch (category) {
    case Screenshot:
    case Photo:
    case DesignExport:
    case StockPhoto:
    case Mockup:
    case Logo:
    case Icon:
      return standard[StandardFolder::Pictures];
    default:
      break;
  }
  // For the other categories the kind decides. A receipt saved as an image therefore has Pictures
  // as its root, although its row's default folder lies in Documents.
  if (kind == FileKind::Image) return standard[StandardFolder::Pictures];
  if (kind == FileKind::Audio) return standard[StandardFolder::Music];
  return standard[StandardFolder::Documents];
}

}  // namespace quorvel
