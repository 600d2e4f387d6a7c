/*
 * Runs the planner on files in a fixture's home folder and compares destinations, confidences,
 * reasons and flags. The tests put what the user has taught into the fixture's learning context
 * and build classifications by hand, so the classifier takes no part. The learning and rule tests
 * are tables whose rows run one after another against the same fixture; in several others, later
 * checks build on the context the earlier ones left. The confidence numbers pin both the
 * arithmetic and the order of the planner's steps.
 */
#include "engine/plan/plan_file_destination.h"

#include <functional>

#include <gtest/gtest.h>

#include "engine/plan/plan_test_fixture.h"

namespace quorvel {
namespace {

using testing::classified;
using testing::PlanFixture;
using testing::ymd;

const std::string kMentions = "Name mentions “report”";

// What a plan must look like. Without a destination only `reasons` is compared, so the confidence
// of 0 in skip rows is a filler and not a claim about the plan.
struct Expected {
  std::optional<std::string> destination;  // relative to home; none for a skip
  int confidence = 0;
  std::vector<std::string> reasons;  // the skip sentence alone for a skip
  bool always = false;
  std::optional<std::string> new_name = std::nullopt;
};

struct LearningCase {
  const char* name;
  uint8_t confidence;
  std::function<void(LearningContext&, Classification&)> setup;
  Expected expected;
};

class PlanDestinationTest : public PlanFixture {
 protected:
  void expect_plan(const FilePlan& plan, const Expected& expected) {
    if (!expected.destination) {
      EXPECT_FALSE(plan.planned());
      EXPECT_EQ(plan.reasons, expected.reasons);
      return;
    }
    // Guards the dereference below, and prints the skip sentence when a plan was expected. A
    // failure here leaves only this helper, so the calling loop still restores its context.
    ASSERT_TRUE(plan.planned()) << plan.reasons.front();
    EXPECT_EQ(*plan.destination, path(*expected.destination).string());
    EXPECT_EQ(plan.confidence, expected.confidence);
    EXPECT_EQ(plan.reasons, expected.reasons);
    EXPECT_EQ(plan.always, expected.always);
    EXPECT_EQ(plan.new_name, expected.new_name);
  }

  // Approvals and turn-downs are looked up by the folder's full text, so rows must build it from
  // the fixture's home instead of writing "~/".
  std::string key_dest(std::string_view relative) { return path(relative).string(); }
};

// The rows plan the same report, whose default folder is Documents/Reports and whose key is
// "report|"; only the starting confidence and the setup differ.
TEST_F(PlanDestinationTest, LearningAdjustmentsInOrder) {
  const std::string reports = key_dest("Documents/Reports");
  const std::string work = key_dest("Work/Reports");
  // Worked through: four approvals on 92 give min(92, 89) + 8 = 97; two turn-downs take 84 - 25 =
  // 59; a wrong extension caps 90 at 74; 93 from the text falls to 90 while 97 stays. A learned
  // folder that is the one already found, here spelled with a trailing slash, changes nothing, and
  // a relative one is ignored.
  const std::vector<LearningCase> cases = {
      {"category default", 85, {}, {"Documents/Reports", 85, {kMentions}}},
      {"one learned hit lowers", 85, [&](auto& c, auto&) { c.learned["report|"] = {{"~/Work/Reports", 1}}; },
       {"Work/Reports", 72,
        {"You chose this folder for a similar file — approve a destination rule to automate future matches", kMentions}}},
      {"five learned hits raise", 70, [&](auto& c, auto&) { c.learned["report|"] = {{work, 5}, {reports, 1}}; },
       {"Work/Reports", 97, {"You filed similar files here 5 times", kMentions}}},
      {"learned folder is the one found", 85, [&](auto& c, auto&) { c.learned["report|"] = {{reports + "/", 1}}; },
       {"Documents/Reports", 85, {kMentions}}},
      {"relative learned folder is never used", 85, [&](auto& c, auto&) { c.learned["report|"] = {{"Work/Reports", 4}}; },
       {"Documents/Reports", 85, {kMentions}}},
      {"four approvals", 92, [&](auto& c, auto&) { c.approvals[{"report|", reports}] = 4; },
       {"Documents/Reports", 97, {kMentions, "You approved 4 similar moves"}}},
      {"approvals leave 97 alone", 97, [&](auto& c, auto&) { c.approvals[{"report|", reports}] = 4; },
       {"Documents/Reports", 97, {kMentions}}},
      {"two approvals are not enough", 92, [&](auto& c, auto&) { c.approvals[{"report|", reports}] = 2; },
       {"Documents/Reports", 92, {kMentions}}},
      {"wrong extension caps", 90, [](auto&, auto& k) { k.suggested_ext = "pdf"; },
       {"Documents/Reports", 74, {kMentions, "Suggest fixing the extension to .pdf so it opens correctly"}, false,
        "q3 report.pdf"}},
      {"category from the text", 93, [](auto&, auto& k) { k.from_text = true; }, {"Documents/Reports", 90, {kMentions}}},
      {"category from the text at 97", 97, [](auto&, auto& k) { k.from_text = true; },
       {"Documents/Reports", 97, {kMentions}}},
      {"two turn-downs", 84, [&](auto& c, auto&) { c.turn_downs[{"report|", reports}] = 2; },
       {"Documents/Reports", 59, {"You turned down this destination 2 times — asking instead", kMentions}}},
      {"turn-downs below the review threshold", 84,
       [&](auto& c, auto&) {
         c.turn_downs[{"report|", reports}] = 2;
         // Sets the bar just above 59, so the plan of the row before becomes a skip that quotes
         // its first reason.
         c.settings.reviewThreshold = 60;
       },
       {std::nullopt, 0, {"Low confidence (59%) — You turned down this destination 2 times — asking instead"}}},
      {"habit", 70, [](auto& c, auto&) { c.habit_keys = {"report|"}; },
       {"Documents/Reports", 96, {"You asked Quorvel to always handle report automatically", kMentions}, true}},
      {"habit with a wrong extension", 70,
       [](auto& c, auto& k) {
         // The extension fix wins over the habit: `always` stays false, and 70 is kept because it
         // is already under the cap of 74.
         c.habit_keys = {"report|"};
         k.suggested_ext = "pdf";
       },
       {"Documents/Reports", 70, {kMentions, "Suggest fixing the extension to .pdf so it opens correctly"}, false,
        "q3 report.pdf"}},
      {"later steps put their reasons first", 80,
       [&](auto& c, auto&) {
         c.learned["report|"] = {{work, 5}};
         // Recorded against the learned folder, since the swap happens before the counts are read.
         // The confidence goes 80, 97, 72, 96, and each of these steps puts its reason in front.
         c.turn_downs[{"report|", work}] = 3;
         c.habit_keys = {"report|"};
       },
       {"Work/Reports", 96,
        {"You asked Quorvel to always handle report automatically",
         "You turned down this destination 3 times — asking instead", "You filed similar files here 5 times", kMentions},
        true}},
      {"never list", 85, [](auto& c, auto&) { c.never_keys = {"report|"}; },
       {std::nullopt, 0, {"You asked Quorvel never to move reports like this"}}},
      {"confidence never above 99", 100, {}, {"Documents/Reports", 99, {kMentions}}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    // Rows write into the fixture's own context; without this copy one row's habits or counts
    // would leak into the next.
    const LearningContext saved = context;
    Classification c = classified(DocCategory::Report, FileKind::Pdf, test.confidence, {kMentions});
    if (test.setup) test.setup(context, c);
    expect_plan(plan(file("Downloads/q3 report.jpg"), c), test.expected);
    context = saved;
  }
}

// The habit covers all three keys, so the test shows that use in place beats it: 92 is raised to
// 96 and then cut to 60, and `always` is cleared.
TEST_F(PlanDestinationTest, KeysInUseAskFirst) {
  home.write(".ssh/config", "Host server\n  IdentityFile ~/Downloads/id_server\n");
  home.write(".bash_history", "ssh -i ~/Downloads/deploy_key root@example.org\n");
  context.habit_keys = {"ssh key|"};
  const Classification key = classified(DocCategory::SshKey, FileKind::Other, 92, {"Contains a private key"});

  const FilePlan config_key = plan(file("Downloads/id_server"), key);
  ASSERT_TRUE(config_key.planned());
  EXPECT_EQ(config_key.confidence, 60);
  EXPECT_FALSE(config_key.always);
  EXPECT_TRUE(config_key.ask_first);
  EXPECT_EQ(config_key.reasons.front(),
            "Your SSH config points to this key — moving it would break logins, so asking first");

  const FilePlan history_key = plan(file("Downloads/deploy_key"), key);
  EXPECT_EQ(history_key.confidence, 60);
  EXPECT_EQ(history_key.reasons.front(), "You've used this from the Terminal at this location — asking before moving it");

  // Neither file mentions this key, so the habit keeps its 96.
  const FilePlan unused_key = plan(file("Downloads/old_key"), key);
  EXPECT_EQ(unused_key.confidence, 96);
  EXPECT_TRUE(unused_key.always);
}

TEST_F(PlanDestinationTest, RulesDecideBeforeAnyFolder) {
  context.rules = {{1, "Files about Orion go to Projects/Orion", "orion", "~/Work/Orion", 0},
                   {2, "Bad rule", "budget", "relative/folder", 0},
                   {3, "Empty keyword", " - ", "~/Anything", 0}};
  const Classification report = classified(DocCategory::Report, FileKind::Pdf, 70, {kMentions});

  // The name runs two words together, and the rule for "orion" still finds its word. A match in
  // the name gives 96, whatever the classifier's 70.
  const FilePlan by_name = plan(file("Downloads/OrionBudget.pdf"), report);
  ASSERT_TRUE(by_name.planned());
  EXPECT_EQ(*by_name.destination, path("Work/Orion").string());
  EXPECT_EQ(by_name.confidence, 96);
  EXPECT_EQ(by_name.reasons, (std::vector<std::string>{"Your rule: “Files about Orion go to Projects/Orion”", kMentions}));
  EXPECT_EQ(by_name.pref_key, "report|");

  // The name says nothing of Orion; the word is found in the text, which counts for less and gives
  // 80.
  const FilePlan by_text = plan(file("Downloads/summary.pdf"), report, "Quarterly notes for the Orion launch");
  EXPECT_EQ(by_text.confidence, 80);
  EXPECT_EQ(by_text.reasons.front(), "Your rule: “Files about Orion go to Projects/Orion”");

  // A rule whose folder is relative, or whose keyword has no words, is passed over.
  const FilePlan budget = plan(file("Downloads/budget.pdf"), report);
  EXPECT_EQ(*budget.destination, path("Documents/Reports").string());

  // The never list wins over a matching rule.
  context.never_keys = {"invoice|"};
  const FilePlan never = plan(file("Downloads/orion.pdf"), classified(DocCategory::Invoice, FileKind::Pdf, 90));
  EXPECT_EQ(never.reasons, std::vector<std::string>{"You asked Quorvel never to move invoices like this"});
}

// A rule takes the files its keyword names in the singular or the plural and the files of the kind
// it names; the files of the sort it names only wait in Review, asking first, since the sort is the
// classifier's guess. A rule that keeps a kind beside its keyword takes the files of that kind that
// carry the keyword, and nothing by the kind or the sort alone.
TEST_F(PlanDestinationTest, RulesMatchEitherNumberAndTheSortTheyName) {
  // None of the categories used here is a sensitive one, so `ask_first` can only come from the
  // rule itself.
  const Classification statement = classified(DocCategory::Statement, FileKind::Pdf, 88);
  const Classification report = classified(DocCategory::Report, FileKind::Pdf, 70);
  const Classification video = classified(DocCategory::ByKind, FileKind::Video, 70);
  const Classification tax = classified(DocCategory::TaxDocument, FileKind::Pdf, 88);
  const Classification photo = classified(DocCategory::Photo, FileKind::Image, 80);
  // Also stands for the .heic photo: its kind is Document, so only the file's ending can make it
  // an image.
  const Classification note = classified(DocCategory::ByKind, FileKind::Document, 60);
  const Classification audio = classified(DocCategory::ByKind, FileKind::Audio, 60);
  struct Case {
    const char* keyword;
    const char* file;
    const Classification& classification;
    const char* text;
    int confidence;  // 0: the rule does not take the file
    const char* kind = "";
  };
  // The numbers tell how the rule matched: 96 by a word of the name or by the kind or ending, 80
  // by a word of the text, 70 by the sort the classifier chose. "tax" does not take "taxi
  // receipt.pdf", as whole words are compared.
  const Case cases[] = {
      {"Payslips", "Downloads/payslip dec.pdf", report, "", 96},
      {"invoice", "Downloads/invoices 2026.pdf", report, "", 96},
      {"Taxes", "Downloads/tax 2026.pdf", report, "", 96},
      {"company", "Downloads/summary.pdf", report, "Our companies abroad", 80},
      {"Phone bills", "Downloads/phone bill march.pdf", report, "", 96},
      {"bank statements", "Downloads/march.pdf", statement, "", 70},
      {"Statement", "Downloads/march.pdf", statement, "", 70},
      {"videos", "Downloads/trip.mp4", video, "", 96},
      {"pdfs", "Downloads/x7k2.pdf", report, "", 96},
      {".mp4", "Downloads/trip.mp4", video, "", 96},
      // Only the last word takes another number; other sorts and other words are not taken.
      {"phones bill", "Downloads/phone bill march.pdf", report, "", 0},
      {"bank statements", "Downloads/march.pdf", report, "", 0},
      {"payslips", "Downloads/slip.pdf", report, "", 0},
      {"tax", "Downloads/taxi receipt.pdf", report, "", 0},
      // With a kind: the keyword within that kind.
      {"kids", "Downloads/kids at the beach.mp4", video, "", 96, "video"},
      {"kids", "Downloads/kids party.txt", note, "", 0, "video"},
      {"kids", "Downloads/beach.mp4", video, "", 0, "video"},
      {"W-2", "Downloads/W-2 2025.pdf", tax, "", 96, "pdf document image"},
      {"W-2", "Downloads/employer.pdf", tax, "Form W-2 Wage and Tax Statement", 80, "pdf document image"},
      {"W-2", "Downloads/W-2 2025.mp4", video, "", 0, "pdf document image"},
      {"tax", "Downloads/2025 return.pdf", tax, "", 0, "pdf document image"},
      {"videos", "Downloads/trip.mp4", video, "", 0, "video"},
      // An ending keeps the files of that ending only; a kind is also read from the ending.
      {"podcast", "Downloads/podcast 12.mp3", audio, "", 96, ".mp3"},
      {"podcast", "Downloads/podcast 12.ogg", audio, "", 0, ".mp3"},
      {"Mum", "Downloads/Mum birthday.jpg", photo, "", 96, "image"},
      {"Mum", "Downloads/Mum birthday.heic", note, "", 96, "image"},
      {"\u00e9t\u00e9", "Downloads/\u00e9t\u00e9 2025.mp4", video, "", 96, "video"},
      {"\u00e9t\u00e9", "Downloads/\u00e9t\u00e9 2025.txt", note, "", 0, "video"},
  };
  for (const Case& c : cases) {
    context.rules = {{1, "rule", c.keyword, "~/Ruled", 0, c.kind}};
    const FilePlan planned = plan(file(c.file), c.classification, c.text);
    // A file the rule passes over may still be planned by its category, so being planned is not
    // enough; only the rule names ~/Ruled.
    const bool ruled = planned.planned() && *planned.destination == path("Ruled").string();
    EXPECT_EQ(ruled ? planned.confidence : 0, c.confidence) << c.keyword << " (" << c.kind << ") / " << c.file;
    // 70 marks a match by sort, the one match that must ask first; a row with 0 checks that the
    // ordinary result leaves the flag clear.
    EXPECT_EQ(planned.ask_first, c.confidence == 70) << c.keyword << " / " << c.file;
  }
}

TEST_F(PlanDestinationTest, AlreadyInTheRightPlace) {
  const Classification report = classified(DocCategory::Report, FileKind::Pdf, 85, {kMentions});
  EXPECT_EQ(plan(file("Documents/Reports/q3.pdf"), report).reasons,
            std::vector<std::string>{"Already in the right place"});
  // A better name is still worth proposing there.
  Classification wrong_ext = report;
  // A new name turns the stay into a plan whose destination is the present folder.
  wrong_ext.suggested_ext = "pdf";
  const FilePlan renamed = plan(file("Documents/Reports/q3.jpg"), wrong_ext);
  ASSERT_TRUE(renamed.planned());
  EXPECT_EQ(renamed.new_name, "q3.pdf");
}

TEST_F(PlanDestinationTest, FlagsCategoryAndQualifier) {
  Classification contract = classified(DocCategory::Contract, FileKind::Pdf, 90);
  // The vendor becomes the file's `who`: in lower case it forms the second half of the key, and it
  // opens the qualifier, followed by the month.
  contract.vendor = "Acme";
  contract.doc_date = ymd(2024, 3, 15);
  const FilePlan signed_contract = plan(file("Downloads/nda.pdf"), contract);
  EXPECT_TRUE(signed_contract.ask_first);
  EXPECT_EQ(signed_contract.category, "Contract");
  EXPECT_EQ(signed_contract.pref_key, "contract|acme");
  EXPECT_EQ(signed_contract.qualifier, "Acme - 2024-03");
  EXPECT_EQ(signed_contract.kind, ProposalKind::organize);

  Classification report = classified(DocCategory::Report, FileKind::Pdf, 90);
  report.doc_date = ymd(2024, 3, 15);
  const FilePlan dated = plan(file("Downloads/q3.pdf"), report);
  EXPECT_FALSE(dated.ask_first);
  EXPECT_EQ(dated.qualifier, "2024-03-15");

  // This screenshot has a date too, but its category is outside the range that gets the day as a
  // qualifier.
  Classification shot = classified(DocCategory::Screenshot, FileKind::Image, 90);
  shot.doc_date = ymd(2024, 3, 15);
  EXPECT_EQ(plan(file("Desktop/shot.png"), shot).qualifier, std::nullopt);
  Classification vendor_only = shot;
  vendor_only.doc_date.reset();
  vendor_only.vendor = "Figma";
  EXPECT_EQ(plan(file("Desktop/shot.png"), vendor_only).qualifier, "Figma");
}

TEST_F(PlanDestinationTest, OnDeviceAiPlansWhatThePlannerCannot) {
  // This classification leads to no default folder, so without a hint the planner ends in a skip.
  const Classification unknown = classified(DocCategory::ByKind, FileKind::Other, 40, {"Other file (.xyz)"});
  const FileRecord record = file("Downloads/data.xyz");
  EXPECT_EQ(plan(record, unknown).reasons,
            std::vector<std::string>{"Not enough signals to decide where it belongs"});

  // Hints are found by the file's full path text, so the key must be built from the same record
  // that is planned. The last field is `high`: true gives the plan 68, false gives 60.
  context.ai_hints[record.path.string()] = {"Documents/Taxes", "tax return", true};
  const FilePlan high = plan(record, unknown);
  ASSERT_TRUE(high.planned());
  EXPECT_EQ(*high.destination, path("Documents/Taxes").string());
  EXPECT_EQ(high.confidence, 68);
  EXPECT_EQ(high.reasons, (std::vector<std::string>{"On-device AI: this looks like a tax return",
                                                     "Your “Taxes” folder is meant for it",
                                                     "Decided on this computer — nothing was uploaded"}));
  EXPECT_EQ(high.pref_key, "file|");
  EXPECT_EQ(high.category, "File");

  context.ai_hints[record.path.string()].high = false;
  EXPECT_EQ(plan(record, unknown).confidence, 60);
  // A plan made from a hint is held to the review threshold as well, so 60 is a skip under 65.
  context.settings.reviewThreshold = 65;
  EXPECT_EQ(plan(record, unknown).reasons,
            std::vector<std::string>{"Low confidence (60%) — On-device AI: this looks like a tax return"});

  // A hint that would leave the home folder is not followed.
  context.settings.reviewThreshold = 50;
  // With the threshold back at 50, a high hint would pass at 68 as above, so the skip comes from
  // the path.
  context.ai_hints[record.path.string()] = {"../../etc", "system file", true};
  EXPECT_FALSE(plan(record, unknown).planned());
}

TEST_F(PlanDestinationTest, OnDeviceAiAgreementRaisesAHesitantPlan) {
  const Classification report = classified(DocCategory::Report, FileKind::Pdf, 70, {kMentions});
  const FileRecord record = file("Downloads/q3.pdf");
  // Names the parent of the planned Documents/Reports, which is enough to count as agreeing: 70
  // becomes 80, and the agreement is put before the plan's own reason.
  context.ai_hints[record.path.string()] = {"Documents", "report", true};

  const FilePlan agreed = plan(record, report);
  EXPECT_EQ(agreed.confidence, 80);
  EXPECT_EQ(agreed.reasons, (std::vector<std::string>{"On-device AI agrees: a report belongs here", kMentions}));

  // The plan's 70 now reaches `autoThreshold` by itself, and the agreement adds nothing.
  context.settings.autoThreshold = 70;
  EXPECT_EQ(plan(record, report).confidence, 70);
  context.settings.autoThreshold = 75;
  // Pictures does not contain the planned folder. At 75 the plan is under `autoThreshold` again,
  // so the unchanged 70 is due to the folder.
  context.ai_hints[record.path.string()] = {"Pictures", "report", true};
  EXPECT_EQ(plan(record, report).confidence, 70);
}

}  // namespace
}  // namespace quorvel
