/*
 * Holds the regular expressions that name and date recognition share. Each function keeps its
 * pattern in a local static, built on the first call under the language's thread-safe
 * initialisation, so callers may hold the returned reference. Group numbers are part of the
 * contract: first_date_in_text picks date parts by them.
 */
#include "understand/words/patterns.h"

namespace quorvel {

const Regex& camera_name_pattern() {
  // Anchored only at the start: "img_2041 edited" matches, while "photo 12" lacks the third digit.
  static const Regex pattern(R"re(^(img|dsc|dscn|dscf|pxl|mvimg|photo|dcim|gopr|vid)[_\- ]?\d{3,})re");
  return pattern;
}

const Regex& generic_name_pattern() {
  // Three whole-name alternatives: a listed word with an optional number, 16 or more hex digits or
  // hyphens, or at least six digits.
  static const Regex pattern(R"re(^(scan|scanned|scanner|document|doc|untitled|file|download|img|image|export|print|new|attachment|unnamed|output|page|pdf)[\s_\-]*(\(?\d*\)?)?[\s_\-]*\d*$|^[a-f0-9\-]{16,}$|^\d{6,}$)re");
  return pattern;
}

const Regex& design_layer_name_pattern() {
  static const Regex pattern(R"re((?i)^(?:frame|group|artboard|rectangle|component|vector|mask group|ellipse|layer|slide|desktop|mobile|tablet|iphone[\w ]*|android[\w ]*|macbook[\w ]*)\s*[-–]?\s*\d+(?:\s*\(\d+\))?$)re");
  return pattern;
}

const Regex& stock_photo_site_pattern() {
  static const Regex pattern(R"re((?i)(unsplash|pexels|pixabay|shutterstock|freepik|istock|adobestock|adobe[-_ ]stock|vecteezy|pngtree|depositphotos|dreamstime|rawpixel|envato))re");
  return pattern;
}

const Regex& money_amount_pattern() {
  static const Regex pattern(R"re((?i)(?:₹|rs\.?|inr|usd|\$|€|eur|£|gbp)\s?\d[\d,]*(?:\.\d{1,2})?|\b\d{1,3}(?:,\d{2,3})+\.\d{2}\b|\b\d+\.\d{2}\b)re");
  return pattern;
}

const Regex& iso_date_pattern() {
  // A digit on either side blocks the match, so "20240131" is a date but "202401315" is not.
  static const Regex pattern(R"re((?:^|[^\d])((?:19|20)\d{2})[-_. /]?(0[1-9]|1[0-2])[-_. /]?(0[1-9]|[12]\d|3[01])(?:[^\d]|$))re");
  return pattern;
}

const Regex& day_month_year_date_pattern() {
  static const Regex pattern(R"re((?:^|[^\d])(0?[1-9]|[12]\d|3[01])[-_./](0?[1-9]|1[0-2])[-_./]((?:19|20)\d{2})(?:[^\d]|$))re");
  return pattern;
}

const Regex& day_month_name_year_date_pattern() {
  // Accepts days up to 99; make_date turns down the impossible ones.
  static const Regex pattern(R"re((?i)\b(\d{1,2})(?:st|nd|rd|th)?[\s\-]+(jan|feb|mar|apr|may|jun|jul|aug|sep|sept|oct|nov|dec)[a-z]*\.?,?[\s\-]+((?:19|20)\d{2})\b)re");
  return pattern;
}

const Regex& month_name_day_year_date_pattern() {
  static const Regex pattern(R"re((?i)\b(jan|feb|mar|apr|may|jun|jul|aug|sep|sept|oct|nov|dec)[a-z]*\.?\s+(\d{1,2})(?:st|nd|rd|th)?,?\s+((?:19|20)\d{2})\b)re");
  return pattern;
}

}  // namespace quorvel
