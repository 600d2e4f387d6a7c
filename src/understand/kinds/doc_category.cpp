/*
 * Turns a category into its display or folder word by using the enum value as a row number, so
 * TaxDocument (4) reads the fifth row. ByKind has no row and is passed on to the matching function
 * for file kinds.
 */
#include "understand/kinds/doc_category.h"

#include <array>

namespace quorvel {
namespace {

// Rows carry no category of their own, so their order alone ties them to the enum. A row inserted
// or moved without the same change to DocCategory shifts the words of the categories after it.
struct CategoryWords {
  std::string_view display;
  std::string_view folder;
};

// Indexed by DocCategory, ByKind excluded.
constexpr std::array<CategoryWords, 38> kCategoryWords = {{
    {"Invoice", "Invoices"},
    {"Receipt", "Receipts"},
    {"Payslip", "Payslips"},
    {"Statement", "Statements"},
    {"Tax document", "Tax"},
    {"Quotation", "Quotations"},
    {"Contract", "Contracts"},
    {"Proposal", "Proposals"},
    {"Resume", "Resumes"},
    {"Travel", "Travel"},
    {"Report", "Reports"},
    {"Specification", "Specs"},
    {"Manual", "Manuals"},
    {"Education", "Education"},
    {"Employment letter", "Career"},
    {"ID document", "IDs"},
    {"Health record", "Health"},
    {"Screenshot", "Screenshots"},
    {"Screen recording", "Recordings"},
    {"Photo", "Photos"},
    {"SSH key", "SSH Keys"},
    {"Secret", "Secrets"},
    {"Connection file", "Connections"},
    {"Certificate", "Certificates"},
    {"API collection", "API Collections"},
    {"API spec", "API Specs"},
    {"Log", "Logs"},
    {"Notebook", "Notebooks"},
    {"App build", "Builds"},
    {"Database dump", "Databases"},
    {"Config file", "Config"},
    {"Code", "Code"},
    {"Design file", "Design"},
    {"Design export", "Design Exports"},
    {"Stock photo", "Stock Photos"},
    {"Mockup", "Mockups"},
    {"Logo", "Logos"},
    {"Icon", "Icons"},
}};

}  // namespace

std::string_view category_label(DocCategory category, FileKind kind) {
  // ByKind is 38, one past the last row (37), so it must return before the table is indexed.
  if (category == DocCategory::ByKind) return file_kind_label(kind);
  return kCategoryWords[static_cast<size_t>(category)].display;
}

std::string_view category_folder_name(DocCategory category, FileKind kind) {
  // The kind matters only here; for other categories it is ignored.
  if (category == DocCategory::ByKind) return file_kind_folder_name(kind);
  return kCategoryWords[static_cast<size_t>(category)].folder;
}

}  // namespace quorvel
