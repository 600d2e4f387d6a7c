// Where each sort of file goes by default: the default folder of every document category and,
// for files without one, of every file kind, with the date-layout class used by the smart layout
// and the folder names under which the user may already keep such files. Pure tables.
#pragma once

#include <filesystem>
#include <string_view>

#include "engine/folders/workspace_folders.h"
#include "understand/kinds/doc_category.h"
#include "util/standard_folders.h"

namespace quorvel {

// How the smart date layout splits a category's folder.
enum class LayoutClass { None, Year, Month, VendorYear };

struct DefaultRow {
  std::string_view folder;  // as StandardFolders::place reads it: "Pictures/…" lies in the pictures folder
  LayoutClass layout = LayoutClass::None;
  NameList names;  // lower-case search names
};

// The row of the category, or for ByKind of the kind; none for installers, folders and other
// files without a category.
const DefaultRow* default_row(DocCategory category, FileKind kind);

// The library folder in which an existing folder for this file counts as at home: the user's
// videos, pictures, music or documents folder.
std::filesystem::path library_root(DocCategory category, FileKind kind, const StandardFolders& standard);

}  // namespace quorvel
