// The subfolders of a company or person folder: which one a file goes to by its category or
// kind, the names under which the user may already have it, and the Sales and Purchases folders
// of an own business. Pure tables (company_subfolders.cpp).
#pragma once

#include <string_view>

#include "engine/folders/workspace_folders.h"
#include "understand/kinds/doc_category.h"

namespace quorvel {

struct CompanySubfolder {
  std::string_view folder;  // created when none of the names exists
  NameList names;           // lower-case search names
};

// The row for the file: by category first (finance, recordings, screenshots and photos), then by kind.
const CompanySubfolder& company_subfolder(DocCategory category, FileKind kind);

// "Sales" and "Purchases" with their search names.
const CompanySubfolder& sales_folder();
const CompanySubfolder& purchases_folder();

}  // namespace quorvel
