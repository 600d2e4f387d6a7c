/*
 * Picks the subfolder row for a file inside a company's folder and holds the two rows for sales
 * and purchases. A row pairs the name for a new folder with the names under which an existing one
 * is recognised. Callers compare against lowered folder names, so search names must be lower case.
 */
#include "engine/plan/company_subfolders.h"

namespace quorvel {
namespace {

const CompanySubfolder kFinance{"Finance", {"finance", "accounts", "billing", "invoices"}};
const CompanySubfolder kVideos{"Videos", {"videos", "video", "recordings"}};
const CompanySubfolder kImages{"Images", {"images", "pictures", "photos", "graphics", "assets", "design"}};
const CompanySubfolder kDocuments{"Documents", {"documents", "docs", "files"}};
const CompanySubfolder kAudio{"Audio", {"audio", "music", "sounds"}};
const CompanySubfolder kOtherFiles{"Other files", {"other files", "other", "misc"}};
const CompanySubfolder kSales{"Sales", {"sales", "sale", "sales invoices", "income", "invoices issued"}};
const CompanySubfolder kPurchases{"Purchases", {"purchases", "purchase", "purchase invoices", "expenses", "bills", "vendors"}};

}  // namespace

const CompanySubfolder& company_subfolder(DocCategory category, FileKind kind) {
  // This relies on the enum's order: the categories up to Quotation count as finance, so a
  // category inserted before it would land there too.
  if (static_cast<uint8_t>(category) <= static_cast<uint8_t>(DocCategory::Quotation)) return kFinance;
  if (category == DocCategory::ScreenRecording || kind == FileKind::Video) return kVideos;
  // Category is tested before kind, so a screenshot stored as a PDF still goes to Images.
  if (category == DocCategory::Screenshot || category == DocCategory::Photo) return kImages;
  switch (kind) {
    case FileKind::Pdf:
    case FileKind::Document:
    case FileKind::Spreadsheet:
    case FileKind::Presentation:
    case FileKind::Ebook:
      return kDocuments;
    case FileKind::Image:
    case FileKind::Design:
      return kImages;
    case FileKind::Audio:
      return kAudio;
    default:
      return kOtherFiles;
  }
}

const CompanySubfolder& sales_folder() { return kSales; }
const CompanySubfolder& purchases_folder() { return kPurchases; }

}  // namespace quorvel
