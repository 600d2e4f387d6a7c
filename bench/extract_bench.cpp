// Text extraction over a generated corpus of mixed documents (plain text, UTF-16 CSV, HTML, RTF,
// mail, Office Open XML, OpenDocument, EPUB, Pages, and Word, Excel, PowerPoint and Outlook
// compound files): documents per second and peak memory.
// Run: build/bench/extract_bench
#include <benchmark/benchmark.h>
#include <snappy.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "support/compound_file_writer.h"
#include "support/office_records.h"
#include "support/zip_writer.h"
#include "understand/extract/extract.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// Each call of add_documents writes 16 files, so the corpus holds 50 * 16 = 800 documents.
constexpr int kDocumentsPerType = 50;

// The arguments extract_file_text needs, gathered in advance so that the timed loop does not look
// up sizes or split names.
struct Document {
  fs::path path;
  std::string extension;
  uint64_t size;
};

class Corpus {
 public:
  // mkdtemp writes the final name over the X characters, so it needs the string's own writable
  // buffer, and root_ is set only afterwards.
  Corpus() {
    std::string pattern = (fs::temp_directory_path() / "quorvel-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    root_ = pattern;
    for (int i = 0; i < kDocumentsPerType; ++i) add_documents(i);
  }
  // The error code overload keeps a failed removal from throwing out of the destructor, which
  // would end the program.
  ~Corpus() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  const std::vector<Document>& documents() const { return documents_; }

 private:
  // Some hundred words of invoice-like prose, different for every seed.
  std::string prose(int seed, int words) {
    // A fixed seed gives the same words on every run, which keeps results comparable. Accented
    // words make the byte count larger than the character count.
    static const char* vocabulary[] = {"invoice", "Zentrova",  "total",  "amount", "due",    "Müller", "payment",
                                       "March",   "2024",      "report", "quarter", "revenue", "café",  "account",
                                       "number",  "reference", "Köln",   "12,50",  "EUR",    "thanks"};
    std::mt19937 random(static_cast<unsigned>(seed));
    std::string out;
    for (int i = 0; i < words; ++i) {
      out += vocabulary[random() % std::size(vocabulary)];
      // A line holds twelve words: i = 11, 23, 35 and so on end with a newline.
      out += (i % 12 == 11) ? "\n" : " ";
    }
    return out;
  }

  void write(const std::string& name, const std::string& bytes) {
    // The temporary stream is closed at the end of this statement, so the bytes are on file when
    // add asks for the size.
    std::ofstream(root_ / name, std::ios::binary) << bytes;
    add(name);
  }

  void write_zip(const std::string& name, const testing::ZipEntries& entries) {
    testing::write_zip(root_ / name, entries);
    add(name);
  }

  // Call this only after the file is written. The name must have an extension: substr(1) turns
  // ".txt" into "txt" but throws on an empty string.
  void add(const std::string& name) {
    const fs::path path = root_ / name;
    documents_.push_back({path, path.extension().string().substr(1), fs::file_size(path)});
  }

  // Each byte becomes one UTF-16 unit, without any UTF-8 decoding.
  static std::string utf16le(const std::string& ascii) { return testing::utf16le(std::u16string(ascii.begin(), ascii.end())); }

  // Wraps raw Snappy data in a four-byte header: a zero byte, then the compressed length in three
  // bytes, lowest first. A block of 1,000 bytes (0x3E8) gets the header 00 E8 03 00. The length
  // must stay below 16 MiB to fit.
  static std::string iwa(const std::string& text) {
    std::string block;
    snappy::Compress(text.data(), text.size(), &block);
    std::string chunk(1, '\0');
    for (int shift : {0, 8, 16}) chunk.push_back(static_cast<char>((block.size() >> shift) & 0xFF));
    return chunk + block;
  }

  void add_documents(int i) {
    const std::string id = std::to_string(i);
    // Lengths run from 300 to 660 words and repeat every ten documents, so every type gets the
    // same mix of sizes.
    const std::string text = prose(i, 300 + 40 * (i % 10));
    const std::string xml = "<?xml version=\"1.0\"?><doc><p><t>" + text + "</t></p></doc>";
    write("note" + id + ".txt", text);
    // Seeds from 1000 up never meet the seeds 0 to 49 used above, so the table does not repeat the
    // prose of another document.
    write("table" + id + ".csv", utf16le("name;amount\nZentrova;" + id + "\n" + prose(i + 1000, 80)));
    // The style and script elements hold text that is not page content, and the two entities, one
    // named and one numeric, need decoding.
    write("page" + id + ".html", "<html><head><style>p{}</style><script>var x=1;</script></head><body><p>" + text +
                                     " &amp; more &#233;</p></body></html>");
    write("letter" + id + ".rtf", "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\pard " + text + "\\par Stra\\u223?e \\'e9}");
    // The blank lines matter: one ends the mail's headers and one ends the part's headers. The
    // boundary b must match the --b and --b-- lines around the part.
    write("mail" + id + ".eml", "From: billing@zentrova.example\nSubject: =?UTF-8?B?UmVjaG51bmc=?= " + id +
                                    "\nContent-Type: multipart/alternative; boundary=b\n\n--b\n"
                                    "Content-Type: text/plain\nContent-Transfer-Encoding: quoted-printable\n\n" +
                                    text + "=C3=A9\n--b--\n");
    write_zip("letter" + id + ".docx", {{"word/header1.xml", "<w:t>Header " + id + "</w:t>"}, {"word/document.xml", xml}});
    write_zip("deck" + id + ".pptx", {{"ppt/slides/slide1.xml", xml}, {"ppt/slides/slide2.xml", "<a:t>" + id + "</a:t>"}});
    write_zip("book" + id + ".xlsx", {{"xl/workbook.xml", "<sheet name=\"S\"/>"}, {"xl/sharedStrings.xml", xml}});
    write_zip("text" + id + ".odt", {{"styles.xml", "<s/>"}, {"content.xml", xml}});
    write_zip("book" + id + ".epub", {{"OEBPS/toc.xhtml", "<p>toc</p>"}, {"OEBPS/ch1.xhtml", xml}});
    write_zip("report" + id + ".pages", {{"Index/Document.iwa", iwa("\x08\x01" + text + "\x12\x02")}});
    write("readme" + id + ".md", "# Title " + id + "\n\n" + text);
    add_compound_documents(id, text);
  }

  void add_compound_documents(const std::string& id, const std::string& text) {
    using testing::le16;
    using testing::le32;
    const std::u16string wide(text.begin(), text.end());  // bytes widened one by one: fine for timing
    const auto word = testing::word_streams({{u"Letter " + std::u16string(id.begin(), id.end()) + u"\r"}, {wide}});
    write("letter" + id + ".doc", testing::write_compound_file({{{"WordDocument", word.word_document}, {"1Table", word.table}}, {}}));
    // Two 32-bit counts, a 16-bit string length and a flag byte come before the text. The length
    // is cast to 16 bits, which holds because 660 words of at most 10 bytes with their separator
    // make 6,600 bytes. That also fits a single BIFF record, whose data may not exceed 8,224
    // bytes.
    const std::string sst = le32(1) + le32(1) + le16(static_cast<uint16_t>(text.size())) + '\0' + text;
    // The '\x05' is the length of "Sheet" and must change with the name. Zero bytes are added as
    // characters because a "\0" literal would append nothing.
    const std::string workbook = testing::biff_record(0x0085, le32(0) + '\0' + '\0' + '\x05' + '\0' + "Sheet") +
                                 testing::biff_record(0x00FC, sst);
    write("sheet" + id + ".xls", testing::write_compound_file({{{"Workbook", workbook}}, {}}));
    // The text record is built first and becomes the payload of the outer one.
    const std::string slides = testing::ppt_record(0x000F, 1000, testing::ppt_record(0, 4008, text));
    write("slides" + id + ".ppt", testing::write_compound_file({{{"PowerPoint Document", slides}}, {}}));
    // The stream name carries the property and its type. The ending 001F means a Unicode string,
    // so both values are stored as UTF-16.
    write("mail" + id + ".msg", testing::write_compound_file(
                                    {{{"__substg1.0_0037001F", utf16le("Invoice " + id)}, {"__substg1.0_1000001F", utf16le(text)}}, {}}));
  }

  fs::path root_;
  std::vector<Document> documents_;
};

// Linux reports ru_maxrss in KiB. It is the high-water mark of the whole process, so it includes
// building the corpus and never falls between passes.
long peak_rss_kib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void BM_ExtractCorpus(benchmark::State& state) {
  // The library may call this function several times to settle the iteration count; the static
  // corpus is written just once.
  static const Corpus corpus;
  const auto& documents = corpus.documents();
  size_t with_text = 0;
  for (auto _ : state) {
    // Reset on each pass, so the counter shows documents with text in one pass and can be compared
    // with the documents counter.
    with_text = 0;
    OcrBudget budget;  // one run's budget per pass
    for (const auto& doc : documents) {
      const ExtractOutcome outcome = extract_file_text(doc.path, doc.extension, doc.size, budget);
      with_text += outcome.has_text();
      benchmark::DoNotOptimize(outcome);
    }
  }
  state.counters["documents"] = static_cast<double>(documents.size());
  state.counters["with_text"] = static_cast<double>(with_text);
  // kIsRate divides the total by the elapsed time, which is wall time because of UseRealTime
  // below. Ten passes over 800 documents in 4 s would show 2,000 per second.
  state.counters["docs_per_second"] =
      benchmark::Counter(static_cast<double>(documents.size() * state.iterations()), benchmark::Counter::kIsRate);
  state.counters["peak_rss_kib"] = static_cast<double>(peak_rss_kib());
}
BENCHMARK(BM_ExtractCorpus)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace quorvel

BENCHMARK_MAIN();
