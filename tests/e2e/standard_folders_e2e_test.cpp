// A desktop in another language, as the whole program meets it: its user-dirs.dirs names the
// standard folders in German or French, and onboarding offers those folders, the settings point
// at them, typed requests name them, and files are filed into them; no English standard folder
// is made beside them.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/old_files.h"
#include "e2e/open_bridge.h"
#include "e2e/quorvel_process.h"
#include "support/bridge_client.h"
#include "support/image_bytes.h"
#include "support/temp_home.h"

namespace quorvel::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Desktop {
  const char* language;
  const char* desktop;
  const char* downloads;
  const char* documents;
  const char* music;
  const char* pictures;
  const char* videos;
  const char* screenshot;     // a file name the desktop's screenshot tool gives
  const char* tidy_desktop;   // a request naming the desktop folder
  const char* tidy_downloads; // a request naming the downloads folder
};

const Desktop kDesktops[] = {
    {"German", "Schreibtisch", "Downloads", "Dokumente", "Musik", "Bilder", "Videos",
     "Bildschirmfoto vom 2025-12-01 10-00-02.png", "tidy up my desktop", "organize my downloads"},
    {"French", "Bureau", "Téléchargements", "Documents", "Musique", "Images", "Vidéos",
     "Capture d’écran du 2025-12-01 10-00-02.png", "tidy up my bureau", "organise my téléchargements"},
};

// The home as xdg-user-dirs leaves it: user-dirs.dirs written and its folders made.
void set_up_desktop(const fs::path& home, const Desktop& d) {
  const std::pair<const char*, const char*> folders[] = {{"DESKTOP", d.desktop},   {"DOWNLOAD", d.downloads},
                                                         {"DOCUMENTS", d.documents}, {"MUSIC", d.music},
                                                         {"PICTURES", d.pictures},   {"VIDEOS", d.videos}};
  fs::create_directories(home / ".config");
  std::ofstream file(home / ".config/user-dirs.dirs");
  file << "# This file is written by xdg-user-dirs-update\n";
  for (const auto& [key, name] : folders) {
    file << "XDG_" << key << "_DIR=\"$HOME/" << name << "\"\n";
    fs::create_directories(home / name);
  }
}

// Where below `folder` a file of that name lies now; empty when nowhere.
fs::path found_below(const fs::path& folder, const std::string& name) {
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    if (it->path().filename() == name) return it->path();
  }
  return {};
}

TEST(StandardFoldersEndToEnd, ADesktopInAnotherLanguageIsOfferedNamedAndFiledInto) {
  for (const Desktop& d : kDesktops) {
    SCOPED_TRACE(d.language);
    Sandbox sandbox;
    const fs::path home = sandbox.home();
    set_up_desktop(home, d);
    QuorvelProcess running(sandbox, {"--hidden"});
    const BridgeClient bridge = open_bridge(running);
    ASSERT_NE(bridge.port(), 0) << running.error_output();

    // Onboarding offers the desktop's own folders; the first settings watch them and keep the
    // archive in its documents folder.
    const json offered = json::parse(bridge.invoke("suggested_folders").body, nullptr, false);
    const json expected = json::array({{{"path", (home / d.downloads).string()}, {"name", d.downloads}, {"recommended", true}},
                                       {{"path", (home / d.desktop).string()}, {"name", d.desktop}, {"recommended", true}},
                                       {{"path", (home / d.documents).string()}, {"name", d.documents}, {"recommended", false}}});
    EXPECT_EQ(offered, expected);
    const json settings = json::parse(bridge.invoke("get_settings").body, nullptr, false);
    EXPECT_EQ(settings["watched"], json::array({(home / d.downloads).string(), (home / d.desktop).string()}));
    EXPECT_EQ(settings["archiveDir"], (home / d.documents / "Quorvel Archive").string());

    write_old_file(home / d.desktop / d.screenshot, png_bytes(1440, 900));
    write_old_file(home / d.downloads / "northwind-bill.txt", kNorthwindBill);

    // Requests name the folders by the English word and by the desktop's own name.
    for (const char* request : {d.tidy_desktop, d.tidy_downloads}) {
      const HttpReply reply = bridge.invoke("ask", json{{"text", request}}.dump());
      EXPECT_EQ(reply.status, 200) << request << ": " << reply.body;
      EXPECT_TRUE(reply.body.starts_with(R"({"message":"Organized)")) << request << ": " << reply.body;
    }
    // The screenshot is one, and both files lie in the desktop's own folders.
    EXPECT_FALSE(fs::exists(home / d.desktop / d.screenshot));
    const fs::path shot = found_below(home / d.pictures, d.screenshot);
    EXPECT_TRUE(shot.string().starts_with((home / d.pictures / "Screenshots").string())) << shot;
    EXPECT_FALSE(fs::exists(home / d.downloads / "northwind-bill.txt"));
    EXPECT_FALSE(found_below(home / d.documents, "northwind-bill.txt").empty());
    for (const char* english : {"Desktop", "Documents", "Downloads", "Music", "Pictures", "Videos"}) {
      const bool own = english == std::string_view(d.desktop) || english == std::string_view(d.downloads) ||
                       english == std::string_view(d.documents) || english == std::string_view(d.music) ||
                       english == std::string_view(d.pictures) || english == std::string_view(d.videos);
      if (!own) EXPECT_FALSE(fs::exists(home / english)) << english;
    }
    running.send_signal(SIGTERM);
    EXPECT_EQ(running.wait_exit(), 0);
  }
}

}  // namespace
}  // namespace quorvel::testing
