// The design-application and language tables, one extension a line.
#include "understand/devsmart/extension_tools.h"

#include <array>

namespace quorvel {
namespace {

// Both views point at string literals, so a name returned from a table stays valid for the whole
// program.
struct ExtensionName {
  std::string_view extension;
  std::string_view name;
};

// The size must equal the number of rows. A larger size would leave blank rows at the end, and an
// empty extension would then match one and return an empty name instead of none.
constexpr std::array<ExtensionName, 21> kDesignApps = {{
    {"ai", "Illustrator"},
    {"eps", "Illustrator"},
    {"xd", "Adobe XD"},
    {"fig", "Figma"},
    {"psd", "Photoshop"},
    {"psb", "Photoshop"},
    {"c4d", "Cinema 4D"},
    {"aep", "After Effects"},
    {"kra", "Krita"},
    {"xcf", "GIMP"},
    {"cdr", "CorelDRAW"},
    {"drp", "DaVinci Resolve"},
    {"indd", "InDesign"},
    {"idml", "InDesign"},
    {"afpub", "Affinity"},
    {"afphoto", "Affinity"},
    {"afdesign", "Affinity"},
    {"blend", "Blender"},
    {"sketch", "Sketch"},
    {"prproj", "Premiere Pro"},
    {"procreate", "Procreate"},
}};

// An "h" file counts as C even beside C++ sources, because only the extension is looked at.
constexpr std::array<ExtensionName, 30> kLanguages = {{
    {"c", "C"},
    {"h", "C"},
    {"py", "Python"},
    {"js", "JavaScript"},
    {"mjs", "JavaScript"},
    {"cjs", "JavaScript"},
    {"jsx", "JavaScript"},
    {"ts", "TypeScript"},
    {"tsx", "TypeScript"},
    {"rs", "Rust"},
    {"go", "Go"},
    {"kt", "Kotlin"},
    {"cs", "C#"},
    {"cc", "C++"},
    {"cpp", "C++"},
    {"hpp", "C++"},
    {"rb", "Ruby"},
    {"sh", "Shell"},
    {"zsh", "Shell"},
    {"bash", "Shell"},
    {"php", "PHP"},
    {"htm", "HTML"},
    {"html", "HTML"},
    {"css", "CSS"},
    {"scss", "CSS"},
    {"sass", "CSS"},
    {"less", "CSS"},
    {"java", "Java"},
    {"dart", "Dart"},
    {"swift", "Swift"},
}};

// Scans from the top and returns the first match, so a repeated extension would hide its later
// row. The comparison is exact: "psd" finds Photoshop, but "PSD" and ".psd" find nothing, so the
// extension must come in lower case without its dot.
template <size_t N>
std::optional<std::string_view> lookup(const std::array<ExtensionName, N>& table, std::string_view extension) {
  for (const ExtensionName& row : table) {
    if (row.extension == extension) return row.name;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string_view> design_app_for_extension(std::string_view extension) {
  return lookup(kDesignApps, extension);
}

std::optional<std::string_view> language_for_extension(std::string_view extension) {
  return lookup(kLanguages, extension);
}

}  // namespace quorvel
