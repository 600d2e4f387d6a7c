/*
 * Checks the filter against a hand-written table and then against plain substring search on random
 * input. Each case builds a new PathMentions and scans before asking, because found paths
 * accumulate and an answer covers only the texts scanned so far.
 */
#include "engine/run/path_mentions.h"

#include <gtest/gtest.h>

#include <random>

namespace quorvel {
namespace {

TEST(PathMentions, TellsWhichPathsNoTextMentions) {
  const std::vector<std::string> paths = {"/home/u/Downloads/bill.pdf", "/home/u/Downloads/a b.txt", "/top.pdf",
                                          "/home/u/Desktop/x", "relative/name.pdf"};
  struct Case {
    std::string text;
    std::vector<std::string> mentioned;
  };
  // A mention is a bare substring: "/mnt/home/u/Downloads/bill.pdfx" counts for bill.pdf, since
  // scanning starts afresh at every "/" and ignores what follows the match.
  const std::vector<Case> cases = {
      {"nothing here, and/or 12/03/2024", {}},
      {"see /home/u/Downloads/bill.pdf.", {"/home/u/Downloads/bill.pdf"}},
      {"copied from /mnt/home/u/Downloads/bill.pdfx", {"/home/u/Downloads/bill.pdf"}},
      {"/home/u/Downloads/a b.txt and /top.pdf", {"/home/u/Downloads/a b.txt", "/top.pdf"}},
      {"/home/u/Downloads/bill.pd /home/u/Desktop/ /home/u/Desktopx", {}},
      {"//home/u/Desktop/x//", {"/home/u/Desktop/x"}},
  };
  for (const auto& c : cases) {
    PathMentions mentions(paths);
    mentions.scan(c.text);
    for (const auto& path : paths) {
      // The constructor marks a relative path as found at once, so it is expected even where no
      // text holds it.
      const bool expected = path == "relative/name.pdf" ||
                            std::find(c.mentioned.begin(), c.mentioned.end(), path) != c.mentioned.end();
      EXPECT_EQ(mentions.may_be_mentioned(path), expected) << c.text << " / " << path;
    }
    EXPECT_TRUE(mentions.may_be_mentioned("/not/watched")) << c.text;
  }
}

// Whatever the paths and texts, "not mentioned" is said exactly when no text holds the path.
TEST(PathMentions, AgreesWithASearchOfEveryTextOnRandomPathsAndTexts) {
  std::mt19937 random(11);
  auto word = [&](size_t length) {
    std::string out;
    // Three characters make shared folders, doubled slashes and real hits frequent.
    for (size_t i = 0; i < length; ++i) out += "ab/"[random() % 3];
    return out;
  };
  for (int round = 0; round < 300; ++round) {
    std::vector<std::string> paths;
    // The leading "/" is needed: a relative path would be reported without any mention and break
    // the comparison.
    for (int i = 0; i < 6; ++i) paths.push_back("/" + word(1 + random() % 6));
    std::vector<std::string> texts;
    // Lengths run from 0 to 29, so empty texts occur too.
    for (int i = 0; i < 3; ++i) texts.push_back(word(random() % 30));
    PathMentions mentions(paths);
    for (const auto& text : texts) mentions.scan(text);
    for (const auto& path : paths) {
      const bool held = std::any_of(texts.begin(), texts.end(),
                                    [&](const std::string& text) { return text.find(path) != std::string::npos; });
      EXPECT_EQ(mentions.may_be_mentioned(path), held) << path;
    }
  }
}

}  // namespace
}  // namespace quorvel
