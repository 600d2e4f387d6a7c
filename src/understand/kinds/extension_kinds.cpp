// The extension table of file_kind_from_extension, one extension a line.

#include <array>
#include <unordered_map>

#include "understand/kinds/file_kind.h"

namespace quorvel {
namespace {

// One row of the table below. Rows name their kind outright, so their order carries no meaning,
// unlike the word tables that are indexed by an enum value. The extension must be written in lower
// case and without a dot, because that is the form split_file_name produces and the lookup
// compares exactly.
struct ExtensionKind {
  std::string_view extension;
  // The array length has to grow with the rows. Too many rows fail to compile, but too few leave a
  // zero-filled row at the end: an empty extension paired with value 0, which is Pdf, so that
  // names without an extension would be taken for PDFs.
  FileKind kind;
};

// "key" is Keynote, not a key file; htm, jpe and jfif are deliberately absent.
constexpr std::array<ExtensionKind, 127> kExtensionKinds = {{
    {"pdf", FileKind::Pdf},
    {"md", FileKind::Document},
    {"doc", FileKind::Document},
    {"docx", FileKind::Document},
    {"txt", FileKind::Document},
    {"rtf", FileKind::Document},
    {"odt", FileKind::Document},
    {"tex", FileKind::Document},
    {"wpd", FileKind::Document},
    {"pages", FileKind::Document},
    {"xls", FileKind::Spreadsheet},
    {"xlsx", FileKind::Spreadsheet},
    {"xlsm", FileKind::Spreadsheet},
    {"csv", FileKind::Spreadsheet},
    {"tsv", FileKind::Spreadsheet},
    {"ods", FileKind::Spreadsheet},
    {"numbers", FileKind::Spreadsheet},
    {"ppt", FileKind::Presentation},
    {"pptx", FileKind::Presentation},
    {"key", FileKind::Presentation},
    {"odp", FileKind::Presentation},
    {"png", FileKind::Image},
    {"jpg", FileKind::Image},
    {"jpeg", FileKind::Image},
    {"gif", FileKind::Image},
    {"bmp", FileKind::Image},
    {"tif", FileKind::Image},
    {"tiff", FileKind::Image},
    {"svg", FileKind::Image},
    {"raw", FileKind::Image},
    {"cr2", FileKind::Image},
    {"nef", FileKind::Image},
    {"arw", FileKind::Image},
    {"dng", FileKind::Image},
    {"heic", FileKind::Image},
    {"heif", FileKind::Image},
    {"webp", FileKind::Image},
    {"avif", FileKind::Image},
    {"mp4", FileKind::Video},
    {"mov", FileKind::Video},
    {"m4v", FileKind::Video},
    {"avi", FileKind::Video},
    {"mkv", FileKind::Video},
    {"wmv", FileKind::Video},
    {"flv", FileKind::Video},
    {"webm", FileKind::Video},
    {"mp3", FileKind::Audio},
    {"wav", FileKind::Audio},
    {"m4a", FileKind::Audio},
    {"aac", FileKind::Audio},
    {"ogg", FileKind::Audio},
    {"flac", FileKind::Audio},
    {"aiff", FileKind::Audio},
    {"opus", FileKind::Audio},
    {"zip", FileKind::Archive},
    {"rar", FileKind::Archive},
    {"7z", FileKind::Archive},
    {"tar", FileKind::Archive},
    {"gz", FileKind::Archive},
    {"tgz", FileKind::Archive},
    {"bz2", FileKind::Archive},
    {"xz", FileKind::Archive},
    {"zst", FileKind::Archive},
    {"dmg", FileKind::Installer},
    {"pkg", FileKind::Installer},
    {"mpkg", FileKind::Installer},
    {"exe", FileKind::Installer},
    {"msi", FileKind::Installer},
    {"msix", FileKind::Installer},
    {"deb", FileKind::Installer},
    {"rpm", FileKind::Installer},
    {"apk", FileKind::Installer},
    {"xip", FileKind::Installer},
    {"appimage", FileKind::Installer},
    {"c", FileKind::Code},
    {"h", FileKind::Code},
    {"js", FileKind::Code},
    {"ts", FileKind::Code},
    {"jsx", FileKind::Code},
    {"tsx", FileKind::Code},
    {"py", FileKind::Code},
    {"rs", FileKind::Code},
    {"go", FileKind::Code},
    {"kt", FileKind::Code},
    {"cs", FileKind::Code},
    {"rb", FileKind::Code},
    {"sh", FileKind::Code},
    {"cpp", FileKind::Code},
    {"php", FileKind::Code},
    {"sql", FileKind::Code},
    {"yml", FileKind::Code},
    {"yaml", FileKind::Code},
    {"xml", FileKind::Code},
    {"css", FileKind::Code},
    {"java", FileKind::Code},
    {"json", FileKind::Code},
    {"toml", FileKind::Code},
    {"html", FileKind::Code},
    {"swift", FileKind::Code},
    {"ipynb", FileKind::Code},
    {"ai", FileKind::Design},
    {"xd", FileKind::Design},
    {"fig", FileKind::Design},
    {"psd", FileKind::Design},
    {"eps", FileKind::Design},
    {"indd", FileKind::Design},
    {"sketch", FileKind::Design},
    {"afphoto", FileKind::Design},
    {"afdesign", FileKind::Design},
    {"ttf", FileKind::Font},
    {"otf", FileKind::Font},
    {"woff", FileKind::Font},
    {"woff2", FileKind::Font},
    {"epub", FileKind::Ebook},
    {"mobi", FileKind::Ebook},
    {"azw3", FileKind::Ebook},
    {"cer", FileKind::Certificate},
    {"crt", FileKind::Certificate},
    {"pem", FileKind::Certificate},
    {"der", FileKind::Certificate},
    {"p12", FileKind::Certificate},
    {"pfx", FileKind::Certificate},
    {"p7b", FileKind::Certificate},
    {"csr", FileKind::Certificate},
    {"certsigningrequest", FileKind::Certificate},
    {"mobileprovision", FileKind::Certificate},
    {"provisionprofile", FileKind::Certificate},
}};

}  // namespace

// Answers from a hash map built out of the table, so the cost does not grow with the number of
// rows. The argument is not normalised here: "PDF" and ".pdf" both miss and give Other. Callers
// holding a full file name get the right form from split_file_name, which turns "Report.PDF" into
// "pdf".
FileKind file_kind_from_extension(std::string_view extension) {
  // Built once, on the first call; the language makes concurrent first calls wait for the
  // initialiser. The map is const afterwards, so lookups need no lock. Its keys are views of
  // string literals, which live as long as the program, so no text is copied.
  static const std::unordered_map<std::string_view, FileKind> by_extension = [] {
    std::unordered_map<std::string_view, FileKind> map;
    // emplace keeps the entry already present, so if an extension were listed twice the earlier
    // row would win without any error.
    for (const ExtensionKind& row : kExtensionKinds) map.emplace(row.extension, row.kind);
    return map;
  }();
  // find is used instead of operator[], which a const map does not offer and which would insert a
  // missing key.
  const auto it = by_extension.find(extension);
  return it == by_extension.end() ? FileKind::Other : it->second;
}

}  // namespace quorvel
