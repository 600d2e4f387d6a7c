/*
 * Drives serve_file_text from end to end: each test builds a byte stream of requests, runs the
 * server on it and compares the exit status and the exact output bytes. request and text_answer
 * build the expected frames, and serve carries both streams through temporary files. The later
 * tests also measure the largest allocation during a run, so that sizes stated in a request or
 * picture header cannot turn into memory.
 */
#include "file_text_server.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "pdf_reader.h"
#include "file_text_framing.h"
#include "support/allocation_meter.h"
#include "support/pdf_maker.h"
#include "support/temp_home.h"
#include "support/text_image.h"

namespace quorvel_ocr {
namespace {

// One framed request: kind, payload length, payload, cap. A 4-byte payload gives 1 + 8 + 4 + 8 =
// 21 bytes, which is what the cut positions in the malformed-request test count on.
std::string request(char kind, const std::string& payload, uint64_t cap) {
  std::string out(1, kind);
  append_number(out, payload.size());
  out += payload;
  append_number(out, cap);
  return out;
}

// The status byte is written out here and in kNone instead of taken from the framing constants, so
// a changed constant fails the comparison.
std::string text_answer(const std::string& text) {
  std::string out(1, '\0');
  append_number(out, text.size());
  return out + text;
}

// The nine bytes that answer a request with no text: status 1, then a length of zero.
const std::string kNone = std::string(1, '\1') + std::string(8, '\0');

struct Served {
  int status;
  std::string output;
};

// serve_file_text run on `input`, with what it wrote.
Served serve(const std::string& input) {
  // Files rather than pipes: the whole input can be written before the server runs, and the server
  // meets a real end of input instead of waiting for more.
  FILE* in = std::tmpfile();
  FILE* out = std::tmpfile();
  std::fwrite(input.data(), 1, input.size(), in);
  // The server reads from the descriptor and sees nothing of stdio's buffer, so the bytes must be
  // flushed and the offset set back to the start before it runs.
  std::fflush(in);
  std::rewind(in);
  Served served{serve_file_text(fileno(in), fileno(out)), {}};
  // The server's writes left the shared file offset at the end of the output.
  std::rewind(out);
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) served.output.append(buffer, n);
  std::fclose(in);
  std::fclose(out);
  return served;
}

TEST(FileTextServer, AnswersEachRequestInTurnUntilTheInputEnds) {
  quorvel::testing::TempHome home;
  const std::string pdf = quorvel::testing::text_pdf({"Invoice 2024-117", "Page two"});
  const auto path = home.write("invoice.pdf", pdf);
  // The expected text comes from read_pdf_text itself, so this test checks the serving and
  // framing, not how the library lays out text.
  const std::string text = read_pdf_text(pdf, 1 << 20).value();
  // The three requests that yield no text stand between good ones: an unreadable file must cost
  // only its own answer, not the conversation. The last request has a cap of 7, which leaves
  // "Invoice" of the first page.
  const Served served = serve(request('F', path.string(), 1 << 20) + request('B', pdf, 1 << 20) +
                              request('B', "%PDF-1.4 damaged", 100) + request('F', home.path("missing.pdf").string(), 100) +
                              request('F', home.path("").string(), 100) + request('B', pdf, 7));
  EXPECT_EQ(served.status, 0);
  EXPECT_EQ(served.output, text_answer(text) + text_answer(text) + kNone + kNone + kNone + text_answer("Invoice"));
  // An empty input ends before a kind byte, which counts as ending between two requests.
  EXPECT_EQ(serve("").status, 0);
}

// One engine for many pictures: each image request gets the picture's lines, a picture without
// words or a file that is no picture gets no text, and PDF requests still work in between.
TEST(FileTextServer, RecognisesImagesBetweenPdfRequests) {
  quorvel::testing::TempHome home;
  const auto invoice = home.path("invoice.png");
  const auto blank = home.path("blank.png");
  ASSERT_TRUE(quorvel::testing::write_text_picture({"INVOICE 12345\nDUE 2024-05-31"}, invoice));
  ASSERT_TRUE(quorvel::testing::write_text_picture({""}, blank));
  // The name ends in .png but the content is plain words, so the name alone must not make it a
  // picture.
  const auto not_a_picture = home.write("notes.png", "plain words, not a picture");
  const std::string pdf = quorvel::testing::text_pdf({"Invoice 2024-117"});
  // The invoice is asked for twice, first and last, so the engine must still work after a blank
  // picture and an unreadable one. The cap of 7 cuts the last answer to "INVOICE".
  const Served served = serve(request('I', invoice.string(), 1 << 20) + request('B', pdf, 1 << 20) +
                              request('I', blank.string(), 1 << 20) + request('I', not_a_picture.string(), 1 << 20) +
                              request('I', invoice.string(), 7));
  EXPECT_EQ(served.status, 0);
  EXPECT_EQ(served.output, text_answer("INVOICE 12345\nDUE 2024-05-31") + text_answer(read_pdf_text(pdf, 1 << 20).value()) +
                               kNone + kNone + text_answer("INVOICE"));
}

TEST(FileTextServer, MalformedOrCutRequestEndsTheServerWithStatus1) {
  const std::string good = request('B', "%PDF", 100);
  // In turn: an unknown kind, an end inside the length, an end after 3 of the 4 payload bytes, a
  // cap one byte short, and a whole request followed by a lone kind byte. The last one is answered
  // once before the server ends with 1.
  for (const std::string& input : {request('X', "%PDF", 100), good.substr(0, 5), good.substr(0, 12),
                                   good.substr(0, good.size() - 1), good + "B"}) {
    EXPECT_EQ(serve(input).status, 1) << input.size();
  }
  // A length of 2^40 is above INT_MAX, so serve_one refuses it before reading any payload.
  std::string huge(1, 'B');
  append_number(huge, uint64_t{1} << 40);
  EXPECT_EQ(serve(huge).status, 1);
}

TEST(FileTextServer, AnImageWithAChunkLongerThanTheFileIsRefusedBeforeItIsRead) {
  quorvel::testing::TempHome home;
  // A 91 × 69 PNG whose pCAL chunk states 1,970,470,956 bytes, followed by 200.
  const std::string header = std::string("\0\0\0\x5b\0\0\0\x45\x08\x02\0\0\0", 13);
  // "CRC!" fills the four checksum bytes of the header chunk. Chunk lengths are big-endian, so 75
  // 73 00 2c is 0x7573002C, the 1,970,470,956 stated above.
  const std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) + header + "CRC!" +
                          std::string("\x75\x73\x00\x2cpCAL", 8) + std::string(200, 'x');
  const auto path = home.write("stated.png", png);
  Served served{};
  const size_t largest =
      quorvel::testing::largest_allocation_during([&] { served = serve(request('I', path.string(), 100)); });
  // A refused picture is an answer without text, not a malformed request, so the status stays 0.
  EXPECT_EQ(served.status, 0);
  EXPECT_EQ(served.output, kNone);
  EXPECT_LT(largest, size_t{4} << 20);
}

// Pictures of a few bytes whose headers state hundreds of megabytes, under the cap or over it, in
// every format the image library reads: no text, and never the stated picture allocated.
TEST(FileTextServer, APictureOverWhatItsFileCanHoldIsRefusedBeforeItIsRead) {
  for (const char* file :
       {"progressive-jpeg-10900-square-in-214-bytes.jpg", "progressive-jpeg-over-the-cap.jpg",
        "baseline-jpeg-10900-square-without-scan-data.jpg", "gif-screen-10900-square-one-pixel-frame.gif",
        "gif-frame-10900-square-two-data-bytes.gif", "tiff-stored-strip-cut-short.tif", "tiff-deflate-strip-cut-short.tif",
        "tiff-over-the-cap-huge-byte-count.tif", "png-65535-square-tiny-idat.png", "webp-canvas-over-the-cap.webp",
        "bmp-over-the-cap.bmp", "jpeg-restart-marker-before-its-frame.jpg", "jpeg-stray-bytes-after-its-start.jpg",
        "tiff-lzw-rgb-4k.tif", "tiff-unknown-compression.tif", "bigtiff-float-rgba-stored.tif", "jpeg2000-10900-square.j2k",
        "jpeg-arithmetic-progressive-cmyk-10950-square.jpg", "webp-lossless-10950-square-of-zero-bit-codes.webp"}) {
    const std::string path = std::string(QUORVEL_FIXTURES) + "/image/beyond-their-file/" + file;
    Served served{};
    const size_t largest =
        quorvel::testing::largest_allocation_during([&] { served = serve(request('I', path, 100)); });
    EXPECT_EQ(served.status, 0) << file;
    EXPECT_EQ(served.output, kNone) << file;
    // At one byte a pixel, 10900 × 10900 would already take 118,810,000 bytes, far above this
    // bound of 4,194,304.
    EXPECT_LT(largest, size_t{4} << 20) << file;
  }
}

TEST(FileTextServer, ARequestCostsNoMoreMemoryThanTheBytesItBrings) {
  // Lengths up to the largest the server takes, each followed by far fewer bytes than it states.
  for (const uint64_t stated : {uint64_t{2'000'000'000}, uint64_t{INT32_MAX}, uint64_t{300'000'000}}) {
    // The server looks at what a kind means only after payload and cap are read, so all three
    // kinds must show the same bound.
    for (const char kind : {'B', 'F', 'I'}) {
      std::string cut(1, kind);
      append_number(cut, stated);
      // The stated lengths pass the INT_MAX check, so read_payload starts: it grows the payload by
      // one step of 1 MiB, gets 1000 bytes, meets the end and gives up.
      cut += std::string(1000, 'x');
      int status = 0;
      const size_t largest = quorvel::testing::largest_allocation_during([&] { status = serve(cut).status; });
      EXPECT_EQ(status, 1) << kind << " " << stated;
      EXPECT_LT(largest, size_t{4} << 20) << kind << " " << stated;
    }
  }
}

}  // namespace
}  // namespace quorvel_ocr
