// The localised names screenshot tools give their files, one entry a line.
#include <array>

#include "understand/classify/screenshot_names.h"

namespace quorvel {
namespace {

constexpr std::array<std::string_view, 44> kNames = {
    "bildschirmfoto",                 // German: GNOME, KDE, Xfce, macOS
    "bildschirmaufnahme",             // German: Windows
    "capture d’écran",                // French: GNOME, macOS
    "capture d'écran",                // French: KDE, Xfce
    "capture de l’écran",             // French
    "capture de l'écran",             // French
    "captura de pantalla",            // Spanish, Catalan: GNOME, KDE, macOS
    "captura desde",                  // Spanish: GNOME
    "captura de tela",                // Brazilian Portuguese
    "captura de ecrã",                // Portuguese
    "captura do ecrã",                // Portuguese
    "schermata",                      // Italian: GNOME, KDE
    "istantanea schermo",             // Italian: GNOME
    "istantanea dello schermo",       // Italian
    "istantanea",                     // Italian: macOS
    "schermafdruk",                   // Dutch: GNOME, KDE
    "schermafbeelding",               // Dutch: macOS
    "zrzut ekranu",                   // Polish
    "zrzut z ekranu",                 // Polish
    "снимок экрана",                  // Russian
    "скриншот",                       // Russian
    "знімок екрана",                  // Ukrainian
    "スクリーンショット",             // Japanese
    "画面のキャプチャ",               // Japanese
    "截图",                           // Chinese (simplified): GNOME
    "屏幕截图",                       // Chinese (simplified): KDE, Windows
    "截屏",                           // Chinese (simplified): macOS
    "螢幕截圖",                       // Chinese (traditional)
    "螢幕擷圖",                       // Chinese (traditional)
    "截圖",                           // Chinese (traditional)
    "擷取畫面",                       // Chinese (traditional)
    "스크린샷",                       // Korean
    "snímek obrazovky",               // Czech
    "skärmbild",                      // Swedish
    "skärmavbild",                    // Swedish: macOS
    "skærmbillede",                   // Danish
    "skjermbilde",                    // Norwegian
    "kuvakaappaus",                   // Finnish
    "ekran görüntüsü",                // Turkish
    "képernyőkép",                    // Hungarian
    "στιγμιότυπο οθόνης",             // Greek
    "captură de ecran",               // Romanian
    "ảnh chụp màn hình",              // Vietnamese
    "tangkapan layar",                // Indonesian
};

}  // namespace

std::span<const std::string_view> localized_screenshot_names() { return kNames; }

}  // namespace quorvel
