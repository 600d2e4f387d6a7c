// Build tool: makes the ordinary-word list carried inside the program from Debian's word list.
// Keeps the lines that are 3 to 28 letters a-z, once lower-case accented Latin letters are written
// without their accents ("café" is kept as "cafe"), sorts them unique in byte order, joins them with
// line feeds (none after the last) and writes one gzip member named "words" with time 0, so that
// the same word list always gives the same bytes.
// Usage: make_word_list <word list> <output .gz>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool is_kept(const std::string& line) {
  if (line.size() < 3 || line.size() > 28) return false;
  return std::all_of(line.begin(), line.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// The line with each lower-case accented Latin letter (U+00E0 to U+00FF, "é" written C3 A9) as
// its letter without the accent; a letter with no such letter ("æ", "ð", "þ") is left as it is.
std::string without_accents(const std::string& line) {
  static constexpr std::string_view kBare = "aaaaaa.ceeeeiiii.nooooo.ouuuuy.y";
  std::string bare;
  for (size_t at = 0; at < line.size(); ++at) {
    const auto lead = static_cast<unsigned char>(line[at]);
    const auto next = at + 1 < line.size() ? static_cast<unsigned char>(line[at + 1]) : 0;
    if (lead == 0xC3 && next >= 0xA0 && next <= 0xBF && kBare[next - 0xA0] != '.') {
      bare += kBare[next - 0xA0];
      ++at;
    } else {
      bare += line[at];
    }
  }
  return bare;
}

std::string joined_words(std::istream& in) {
  std::vector<std::string> words;
  for (std::string line; std::getline(in, line);) {
    line = without_accents(line);
    if (is_kept(line)) words.push_back(line);
  }
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  std::string text;
  for (const std::string& word : words) {
    if (!text.empty()) text += '\n';
    text += word;
  }
  return text;
}

bool write_gzip_member(const std::string& text, std::ofstream& out) {
  z_stream stream{};
  // 15 window bits plus 16 asks zlib for a gzip wrapper, whose header is set below.
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) return false;
  char name[] = "words";
  gz_header header{};
  header.time = 0;
  header.os = 3;  // Unix
  header.name = reinterpret_cast<Bytef*>(name);
  deflateSetHeader(&stream, &header);
  std::vector<unsigned char> buffer(deflateBound(&stream, text.size()) + 64);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = buffer.data();
  stream.avail_out = static_cast<uInt>(buffer.size());
  const int status = deflate(&stream, Z_FINISH);
  const size_t produced = buffer.size() - stream.avail_out;
  deflateEnd(&stream);
  if (status != Z_STREAM_END) return false;
  out.write(reinterpret_cast<const char*>(buffer.data()), static_cast<std::streamsize>(produced));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_word_list <word list> <output .gz>\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  const std::string text = in ? joined_words(in) : std::string();
  if (text.empty()) {
    std::cerr << "make_word_list: no words read from " << argv[1] << " (is wamerican-huge installed?)\n";
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  if (!out || !write_gzip_member(text, out)) {
    std::cerr << "make_word_list: cannot write " << argv[2] << '\n';
    return 1;
  }
  return 0;
}
