// The interface's files as the bridge serves them: a fixed table compiled into the program,
// looked up by exact path (never the file system). Until the page is built the program carries
// placeholder_assets(); the page's build produces a table of the same shape.
#pragma once

#include <span>
#include <string_view>

namespace quorvel {

struct EmbeddedAsset {
  std::string_view path;  // "/index.html", "/assets/app.js", …
  std::string_view content_type;
  std::string_view body;
};

// A one-page table that says the interface is not built yet.
std::span<const EmbeddedAsset> placeholder_assets();

}  // namespace quorvel
