// The fixed text patterns of file understanding: camera, generic, design-layer and stock-photo
// names, money amounts and the four date forms. Each is compiled once, on first use, and shared
// read-only by every thread. The word-splitting patterns live with name_to_words (app/text).
#pragma once

#include "util/regex.h"

namespace quorvel {

// Camera-style file names (IMG_2041, DSC-0042 ...), matched against a lower-cased stem.
const Regex& camera_name_pattern();
// Generic file names (scan, untitled (2), a hash, a bare number ...), against a trimmed lower stem.
const Regex& generic_name_pattern();
// Layer names exported by design tools (Frame 12, iPhone 14 - 3 ...), against a trimmed stem.
const Regex& design_layer_name_pattern();
// Stock-photo sites named in a file name; the site is group 1.
const Regex& stock_photo_site_pattern();
// Money amounts: a currency sign or code with digits, or a number with two decimals.
const Regex& money_amount_pattern();
// yyyy-mm-dd with optional separators: year, month, day in groups 1 to 3.
const Regex& iso_date_pattern();
// dd-mm-yyyy: day, month, year in groups 1 to 3.
const Regex& day_month_year_date_pattern();
// 1st Jan 2024: day, month name, year in groups 1 to 3.
const Regex& day_month_name_year_date_pattern();
// Jan 1, 2024: month name, day, year in groups 1 to 3.
const Regex& month_name_day_year_date_pattern();

}  // namespace quorvel
