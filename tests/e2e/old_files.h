// Files the end-to-end tests lay in a home: an invoice the program reads with certainty, written
// hours ago so that the program takes it as settled, not as still arriving.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace quorvel::testing {

inline const std::string kNorthwindBill =
    "Northwind Traders Ltd\nINVOICE\nInvoice number: INV-2024-0042\nInvoice date: 12 March 2024\n"
    "Total due: EUR 480.00\nPayment due within 30 days.\n";

// Writes `content` to `file` (making its folders) and dates it two hours back.
inline void write_old_file(const std::filesystem::path& file, const std::string& content) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << content;
  std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
}

}  // namespace quorvel::testing
