// DocCategory: what a document is about, as decided by classification, with its display and
// folder words. ByKind means "no category: go by the file's kind", so a category always travels
// with its FileKind. Pure and thread-safe.
#pragma once

#include <cstdint>
#include <string_view>

#include "understand/kinds/file_kind.h"

namespace quorvel {

// Order and values are fixed; values below 5 are the financial categories.
enum class DocCategory : uint8_t {
  Invoice = 0,
  Receipt = 1,
  Payslip = 2,
  Statement = 3,
  TaxDocument = 4,
  Quotation = 5,
  Contract = 6,
  Proposal = 7,
  Resume = 8,
  Travel = 9,
  Report = 10,
  Specification = 11,
  Manual = 12,
  Education = 13,
  EmploymentLetter = 14,
  IdDocument = 15,
  HealthRecord = 16,
  Screenshot = 17,
  ScreenRecording = 18,
  Photo = 19,
  SshKey = 20,
  Secret = 21,
  ConnectionFile = 22,
  Certificate = 23,
  ApiCollection = 24,
  ApiSpec = 25,
  Log = 26,
  Notebook = 27,
  AppBuild = 28,
  DatabaseDump = 29,
  ConfigFile = 30,
  Code = 31,
  DesignFile = 32,
  DesignExport = 33,
  StockPhoto = 34,
  Mockup = 35,
  Logo = 36,
  Icon = 37,
  ByKind = 38,
};

// Invoice, Receipt, Payslip, Statement and Tax document.
inline bool is_financial(DocCategory category) { return static_cast<uint8_t>(category) < 5; }

// The display word; for ByKind the kind's display word ("PDF", "Image", "File" ...). This is also
// the word stored in the category columns.
std::string_view category_label(DocCategory category, FileKind kind);
// The destination folder word; for ByKind the kind's folder word.
std::string_view category_folder_name(DocCategory category, FileKind kind);

}  // namespace quorvel
