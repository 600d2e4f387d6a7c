#include "entities/entity/person_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entities/entity/entity_test_words.h"
#include "entities/entity/person_words.h"

namespace quorvel {
namespace {

using Names = std::vector<std::string>;

// Every test here runs on the small test word set, where personal names are not ordinary.
class PersonNames : public ::testing::Test {
 protected:
  OrdinaryWordsForTest words_{entity_test_words()};
  const std::vector<std::string> no_keys_;
  const std::vector<std::string> own_keys_ = {"mehta", "priya", "priyamehta"};
};

std::string padded(size_t offset, std::string_view text) { return std::string(offset, ' ') + std::string(text); }

TEST_F(PersonNames, TablesAsWritten) {
  EXPECT_EQ(personal_document_words().size(), 31u);
  EXPECT_EQ(business_document_markers().size(), 15u);
  EXPECT_EQ(name_label_words().size(), 54u);
  EXPECT_EQ(person_stop_words().size(), 78u);
  EXPECT_TRUE(is_name_label_word("father's"));
}

TEST_F(PersonNames, OwnName) {
  EXPECT_TRUE(matches_own_name("Priya Mehta", own_keys_));
  EXPECT_TRUE(matches_own_name("Mehta Priya", own_keys_));
  EXPECT_FALSE(matches_own_name("Priya Kapoor", own_keys_));
  EXPECT_FALSE(matches_own_name("Priya Mehta", no_keys_));
}

TEST_F(PersonNames, CleanUp) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"RAHUL DEV VERMA", "Rahul Dev Verma"},
      {"Priya Mehta D/O Mohan", "Priya Mehta"},
      {"Priya Date of Birth", std::nullopt},      // one word before the stop word
      {"Walk Use", "Walk Use"},                   // the first two words even when ordinary
      {"Rahul Verma Walk", "Rahul Verma"},        // an ordinary third word ends the name
      {"Rahul Verma2", std::nullopt},             // a digit ends the name after one word
      {"A B C D E", std::nullopt},                // five words
      {"Émile Zola", "Émile Zola"},
      {"", std::nullopt},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(clean_person_name(text), want) << text;
  EXPECT_EQ(capitalize_first("ßa"), "SSa");
  EXPECT_EQ(capitalize_first(""), "");
}

TEST_F(PersonNames, LabelledNames) {
  const std::vector<std::pair<std::string, Names>> cases = {
      {"Name of the Employee: PRIYA MEHTA", {"Priya Mehta"}},
      {"Patient Name – Meera Iyer", {"Meera Iyer"}},  // en dash
      {"Name:\nMeera Iyer", {}},                      // the name must be on the label's line
      {"name: rahul verma", {}},                      // the name itself is case-sensitive
      {"Father's Name: Mohan Mehta", {}},
      {"Company Name: Bluepeak Systems", {}},
      {"Card Holder Name: Mr. Rahul Verma", {"Rahul Verma"}},
      {"Full Name - Anil Kumar Singh Rathore Extra", {"Anil Kumar Singh Rathore"}},  // cut to four words
      {"Name: Priya Date", {}},
  };
  for (const auto& [text, want] : cases) {
    Names got;
    for (const FoundPerson& person : find_labelled_persons(text)) got.push_back(person.name);
    EXPECT_EQ(got, want) << text;
  }
  const auto found = find_labelled_persons("Ref 12\nName: Meera Iyer");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].offset, 13u);
}

TEST_F(PersonNames, FileNames) {
  const std::vector<std::pair<Names, Names>> cases = {
      {{"priya", "mehta", "resume", "2024", "pdf"}, {}},  // the user's own name
      {{"rahul", "verma", "resume", "2024", "pdf"}, {"Rahul Verma"}},
      {{"passport", "vikram", "jpg"}, {"Vikram"}},
      {{"offer", "letter", "pdf"}, {}},
      {{"resume", "pdf"}, {}},
      {{"anil", "ravi", "kiran", "sunil", "mohan", "cv"}, {}},  // five words are no name
      {{"cv", "anil", "kumar", "2024", "meera", "iyer"}, {"Anil Kumar", "Meera Iyer"}},
      {{"cv", "walk", "rahul"}, {"Rahul"}},
  };
  for (const auto& [words, want] : cases) EXPECT_EQ(persons_from_file_name(words, own_keys_), want) << words[0];
}

TEST_F(PersonNames, PersonOfADocument) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {padded(10, "Mr. Rahul Verma\n") + padded(20, "Name: Priya Kapoor"), "Rahul Verma"},  // earliest wins
      {padded(10, "Mr. Rahul Verma\nName: Priya Kapoor\nMs. Meera Iyer"), std::nullopt},  // three names
      {"Name: Anil Kumar\nName: Anil Kumar\nMs. Anil Kumar", "Anil Kumar"},
      {"GSTIN 29AB\nName: Anil Kumar", std::nullopt},
      {"Transaction ID 55\nName: Anil Kumar", std::nullopt},
      {"The room was occupied.\nName: Anil Kumar", std::nullopt},  // "upi" inside a word
      {"Good nutrition.\nName: Anil Kumar", std::nullopt},          // "utr"
      {"Mr. RAHUL VERMA", "Rahul Verma"},
      {"Name: Priya Mehta", std::nullopt},  // the user's own name
      {"Nothing to see", std::nullopt},
      {std::string(1500, 'x') + " Name: Anil Kumar", std::nullopt},  // beyond the window
      {std::string(590, ' ') + "Mr. Rahul Verma", std::nullopt},     // cut inside the titled window
      {"", std::nullopt},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(person_from_document(text, own_keys_), want) << text.substr(0, 60);
  // Beyond 1,500 characters a business marker no longer counts.
  EXPECT_EQ(person_from_document("Name: Anil Kumar" + std::string(1500, ' ') + "invoice", own_keys_), "Anil Kumar");
}

}  // namespace
}  // namespace quorvel
