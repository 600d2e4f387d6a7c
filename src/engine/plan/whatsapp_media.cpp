/*
 * Recognises WhatsApp media by file name, then lets the classified kind pick the library folder.
 * Both tests must pass: a matching name on a kind other than image, video or audio gives none. A
 * month folder is added below when the layout is not flat and a date is found.
 */
#include "engine/plan/whatsapp_media.h"

#include <algorithm>
#include <string_view>

#include <fmt/format.h>

#include "engine/plan/date_layout.h"
#include "engine/plan/plan_texts.h"
#include "util/regex.h"

namespace quorvel {
namespace {

constexpr int kWhatsAppConfidence = 88;

struct Media {
  std::string_view folder;  // as StandardFolders::place reads it
  std::string_view what;
};

constexpr Media kImage{"Pictures/WhatsApp", "image"};
constexpr Media kSticker{"Pictures/WhatsApp/Stickers", "sticker"};
constexpr Media kVideo{"Videos/WhatsApp", "video"};
constexpr Media kAudio{"Music/WhatsApp", "audio"};
constexpr Media kVoiceNote{"Music/WhatsApp Voice Notes", "voice note"};

// Anchored at the start only, so "IMG-20240615-WA0003 (1).jpg" still matches.
const Regex& whatsapp_file_name_pattern() {
  static const Regex pattern(R"((?i)^(IMG|VID|AUD|PTT|STK)-\d{8}-WA\d+)");
  return pattern;
}

bool is_whatsapp_name(std::string_view lower_name, std::string_view name) {
  static constexpr std::string_view kPrefixes[] = {"whatsapp image", "whatsapp video", "whatsapp audio", "whatsapp ptt"};
  return std::any_of(std::begin(kPrefixes), std::end(kPrefixes),
                     [&](std::string_view prefix) { return lower_name.starts_with(prefix); }) ||
         whatsapp_file_name_pattern().search(name);
}

std::optional<Media> media_of(FileKind kind, std::string_view n) {
  switch (kind) {
    case FileKind::Image:
      // The ending .webp alone is enough for a sticker, even when the name starts with "img-".
      return n.starts_with("stk-") || n.ends_with(".webp") ? kSticker : kImage;
    case FileKind::Video:
      return kVideo;
    case FileKind::Audio: {
      // n is lower-cased, so these texts must be too. One sign is enough:
      // "aud-20240615-wa0001.opus" is a voice note, the same name in .mp3 plain audio.
      const bool voice = n.starts_with("ptt-") || n.starts_with("whatsapp ptt") || n.ends_with(".opus");
      return voice ? kVoiceNote : kAudio;
    }
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<FoundDestination> whatsapp_media_destination(const PlanInput& input, std::vector<std::string> reasons) {
  if (!is_whatsapp_name(input.lower_name, input.name_text)) return std::nullopt;
  const auto media = media_of(input.classification.kind, input.lower_name);
  if (!media) return std::nullopt;
  std::filesystem::path folder = input.context.standard.place(media->folder);
  if (input.context.settings.dateLayout != DateLayout::Flat) {
    // Without a date the file goes straight into the WhatsApp folder.
    if (auto date = document_or_modified_date(input.classification, input.file)) folder /= year_month_text(*date);
  }
  reasons.insert(reasons.begin(), fmt::format(plan_texts::kWhatsApp, media->what));
  // 88 is a floor: a classification at 70 is raised to 88, one at 95 keeps 95.
  const int confidence = std::max<int>(input.classification.confidence, kWhatsAppConfidence);
  return FoundDestination{folder, confidence, std::move(reasons), false};
}

}  // namespace quorvel
