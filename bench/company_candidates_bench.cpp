// Candidate discovery over 20,000 synthetic indexed files naming about 5,000 distinct companies
// and people (goal: under 2 s, since the discovery run holds the database lock). The word set is
// built before timing.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "companies/company_candidates.h"
#include "entities/entity/ordinary_words.h"

namespace quorvel {
namespace {

constexpr size_t kFiles = 20'000;
// Must stay at or below 8,000, the number of three-syllable combinations, for made_up_name to give
// distinct names.
constexpr size_t kNames = 5'000;

// Made-up names of three syllables ("Kavoru"), unlikely to be English words.
std::string made_up_name(size_t n) {
  static const char* const kSyllables[] = {"ka", "vo", "ru", "zen", "tri", "mo", "lex", "qui", "dar", "fen",
                                           "gor", "hal", "ix", "jun", "ny", "pol", "sar", "tev", "ul", "wyn"};
  // The three syllables are the base-20 digits of n, lowest first. For n = 1234 they are 14, 1 and
  // 3: "ny", "vo", "zen", so "Nyvozen". No syllable begins another, so different digits cannot
  // spell the same name.
  constexpr size_t kCount = std::size(kSyllables);
  std::string name = std::string(kSyllables[n % kCount]) + kSyllables[(n / kCount) % kCount] +
                     kSyllables[(n / kCount / kCount) % kCount];
  // Works because every syllable starts with a lowercase ASCII letter.
  name[0] = static_cast<char>(name[0] - 'a' + 'A');
  return name;
}

FileTexts synthetic_files() {
  FileTexts files;
  files.reserve(kFiles);
  for (size_t i = 0; i < kFiles; ++i) {
    const std::string name = made_up_name(i % kNames);
    // 5,000 is a multiple of 4, so a given `name` falls into the same case each of the four times
    // it comes up. The second name mixes the cases: those that land on images as `name` still
    // reach a text as `other` in a résumé. File 0 pairs name 0 with name 3.
    const std::string other = made_up_name((i * 7 + 3) % kNames);
    std::string path = "/home/u/Documents/" + std::to_string(i % 97) + "/";
    switch (i % 4) {
      case 0:
        files.emplace_back(path + name + "_invoice_" + std::to_string(i) + ".pdf",
                           "TAX INVOICE\n" + name + " Technologies Pvt Ltd\nBill To: " + other +
                               " Traders\nGSTIN 29ABCDE1234F1Z5\nTotal 1,180.00");
        break;
      case 1:
        files.emplace_back(path + "resume_" + name + "_" + other + ".pdf",
                           "Curriculum vitae\nName: " + name + " " + other + "\nDate of Birth: 1 May 1990");
        break;
      case 2:
        // Neither name appears here, and there is no text: a quarter of the files offer nothing to
        // find.
        files.emplace_back(path + "IMG_" + std::to_string(i) + ".jpg", std::nullopt);
        break;
      default:
        // The unbroken run of 2,000 letters makes these texts long without adding further names.
        files.emplace_back(path + "letter " + std::to_string(i) + ".pdf",
                           "Dear Mr. " + name + " " + other + ",\nFees paid to " + name + " Public School and " +
                               other + " Bank.\n" + std::string(2000, 'x'));
    }
  }
  return files;
}

void BM_ExtractCompanyCandidates(benchmark::State& state) {
  const FileTexts files = synthetic_files();
  benchmark::DoNotOptimize(ordinary_word_set().size());
  for (auto _ : state) {
    auto candidates = extract_company_candidates(files, {}, {}, {}, {});
    benchmark::DoNotOptimize(candidates.size());
  }
  // Counts files, so the rate reads as files per second; the 2-second goal corresponds to 10,000 a
  // second.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * files.size()));
}
BENCHMARK(BM_ExtractCompanyCandidates)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvel

BENCHMARK_MAIN();
