// Typed rules through both entries, the request box (ask) and the rule command (add_rule), over
// the bridge: each sentence reads the same through both, a file it names lands in its folder, a
// folder no file may be sent to is refused, and asking again keeps one rule.
#include <gtest/gtest.h>

#include "commands/commands_test_fixture.h"
#include "search/intent/rule_sentence.h"
#include "util/paths/home_folder_text.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

class TypedRulesTest : public testing::CommandsTest {
 protected:
  TypedRulesTest() {
    use_real_time();
    fixture.set_onboarded(true);
    fs::create_directories(home().path("Downloads"));
  }
  // "keyword|folder" of the rule the call stored, else the sentence it answered or refused with.
  std::string reading(std::string_view command, const std::string& sentence) {
    sql("DELETE FROM rules");
    const testing::HttpReply reply = client.invoke(command, rule(sentence));
    const std::vector<std::string> stored = texts("SELECT keyword || '|' || dest FROM rules");
    if (stored.size() == 1) return stored[0];
    EXPECT_TRUE(stored.empty()) << command << " stored " << stored.size() << " rules for " << sentence;
    if (reply.status != 200) return reply.body;
    return ordered_json::parse(reply.body, nullptr, false).value("message", reply.body);
  }
  // The folder a scan of the Downloads folder plans for a new file there named `name`.
  std::string landing(const std::string& name) {
    sql("DELETE FROM proposals");
    const fs::path file = aged_file("Downloads/" + name, "notes");
    call("scan_folder", ordered_json{{"path", home().path("Downloads")}}.dump());
    fs::remove(file);
    const std::vector<std::string> planned = texts("SELECT dest_dir FROM proposals WHERE name = '" + name + "'");
    return planned.empty() ? "(not planned)" : planned[0];
  }
  std::string in_home(std::string_view relative) const { return home().path(relative).string(); }
  std::string refused(std::string_view folder) const {
    return "“" + normal_folder_path(folder, home().home()).string() +
           "” can't be used — choose a folder inside your home folder or on a drive you can write to";
  }
};

TEST_F(TypedRulesTest, EachSentenceReadsTheSameThroughBothEntries) {
  const std::string documents = in_home("Documents");
  const std::string bills = "Bills|" + documents + "/Finance/Bills";
  const std::string not_absolute(kFolderNotAbsolute);
  const std::string home_itself = "“" + home().home().string() + "” is your home folder itself — choose a folder inside it";
  const struct {
    std::string sentence;
    std::string reading;  // "keyword|folder", or the refusal
    std::string file;     // a file the rule takes, or empty
  } cases[] = {
      {"files with tax in the name go to Finance/Tax", "tax|" + documents + "/Finance/Tax", "tax return 2026.pdf"},
      {"Anything named payslip goes to Documents/Salary", "payslip|" + documents + "/Salary", "payslip dec.txt"},
      {"files called contract go to Work/Contracts", "contract|" + documents + "/Work/Contracts", "contract signed.pdf"},
      {"documents containing mortgage go to Finance/House", "mortgage|" + documents + "/Finance/House",
       "mortgage offer.pdf"},
      {"garden files belong in Home/Garden", "garden|" + documents + "/Home/Garden", "garden plan.txt"},
      {"I want bills in Finance/Bills", "bills|" + documents + "/Finance/Bills", "water bill may.pdf"},
      {"Could you put receipts into Finance/Receipts, please?", "receipts|" + documents + "/Finance/Receipts",
       "receipt 0042.pdf"},
      {"from now on my car insurance papers into Documents/Car", "car insurance|" + documents + "/Car",
       "car insurance 2026.pdf"},
      {"Bills -> Finance/Bills", bills, "phone bill.pdf"},
      {"Bills \u2192 Finance/Bills", bills, ""},
      {"Bills \u21d2 Finance/Bills", bills, ""},
      {"Bills \u2014> Finance/Bills", bills, ""},
      {"Bills => Finance/Bills", bills, ""},
      {"Bills to Finance/Bills", bills, ""},
      {"Stuff goes to Archive", std::string(kUnclearFilesMessage), ""},
      {"X goes to Misc", "The keyword is too short to match safely.", ""},
      // Folders no rule may send files to.
      {"invoices go to ~", home_itself, ""},
      {"invoices go to ~/", home_itself, ""},
      {"invoices go into ~/Documents/..", home_itself, ""},
      {"invoices go to $HOME", not_absolute, ""},
      {"invoices go to $HOME/Invoices", not_absolute, ""},
      {"invoices go to ..", not_absolute, ""},
      {"invoices go to Documents/../../x", not_absolute, ""},
      {"invoices go to /", refused("/"), ""},
      {"invoices go to /etc", refused("/etc"), ""},
      {"invoices -> ~/../x", refused("~/../x"), ""},
      {"invoices go to ~/.config/x",
       "“" + in_home(".config/x") + "” is inside a hidden folder — choose a folder that isn't hidden", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(reading("add_rule", c.sentence), c.reading) << "add_rule: " << c.sentence;
    EXPECT_EQ(reading("ask", c.sentence), c.reading) << "ask: " << c.sentence;
    if (c.file.empty()) continue;
    EXPECT_EQ(landing(c.file), c.reading.substr(c.reading.find('|') + 1)) << c.sentence;
  }
  EXPECT_EQ(count("SELECT count(*) FROM actions"), 0);
}

TEST_F(TypedRulesTest, AskingForAHeldRuleAgainKeepsOneRule) {
  const std::string folder = in_home("Documents/Finance/Bills");
  const std::string got_it = "Got it — files mentioning “Bills” go to " + folder + ".";
  const auto message = [&](std::string_view command, const std::string& sentence) {
    const ordered_json answer = call(command, rule(sentence));
    return answer.contains("message") ? answer["message"].get<std::string>()
                                      : answer["keyword"].get<std::string>() + "|" + answer["dest"].get<std::string>();
  };
  EXPECT_EQ(message("ask", "Bills go to Finance/Bills"), got_it);
  for (const char* again : {"Bills go to Finance/Bills", "bills -> finance/bills/", "BILLS go to ~/Documents/Finance/Bills/",
                            "Bills go to ~//Documents/Finance/Bills"}) {
    EXPECT_EQ(message("ask", again), got_it) << again;
    EXPECT_EQ(message("add_rule", again), "Bills|" + folder) << again;
  }
  EXPECT_EQ(texts("SELECT keyword || '|' || dest FROM rules"), std::vector<std::string>{"Bills|" + folder});
  // Another folder for the same keyword is another rule.
  EXPECT_EQ(message("add_rule", "Bills go to Finance/Old Bills"), "Bills|" + in_home("Documents/Finance/Old Bills"));
  EXPECT_EQ(count("SELECT count(*) FROM rules"), 2);
}

}  // namespace
}  // namespace quorvel
