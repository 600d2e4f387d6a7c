// The word lists of the installer route: installer extensions, the platform words that end or
// are skipped in an application name, the words that make an archive an app download, and the
// names of software folders. Pure tables (installer_words.cpp).
#pragma once

#include <string_view>
#include <vector>

namespace quorvel {

const std::vector<std::string_view>& installer_extensions();   // with their dots, 18
const std::vector<std::string_view>& installer_stop_words();   // 34
const std::vector<std::string_view>& app_download_words();     // 14
const std::vector<std::string_view>& software_folder_names();  // 4

}  // namespace quorvel
