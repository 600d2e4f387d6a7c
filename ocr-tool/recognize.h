// Text recognition for the quorvel-ocr tool: the lines of text the engine (English) finds in a
// picture, in reading order. One engine per process, loaded on first use; single-threaded use only.
#pragma once

#include <string>
#include <vector>

namespace quorvel_ocr {

// Lines recognised in an image file; empty when the file cannot be read or holds no text.
std::vector<std::string> recognize_image_file(const char* path);

// Lines recognised in an 8-bit grey picture of `width` x `height` pixels, rows `stride` bytes apart,
// rendered at `dpi` dots per inch.
std::vector<std::string> recognize_gray(const unsigned char* pixels, int width, int height, int stride, int dpi);

// The lines joined with "\n".
std::string join_lines(const std::vector<std::string>& lines);

}  // namespace quorvel_ocr
