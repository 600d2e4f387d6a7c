/*
 * Builds the address to ask for a release and turns the answer into an UpdateOffer. read_manifest
 * takes the fields through optional_text and required_text, and fills the offer only after each of
 * them has passed, so a caller gets a complete offer or an error.
 */
#include "updates/update_manifest.h"

#include <nlohmann/json.hpp>

#include "platform/json/bounded_json.h"
#include "updates/publish_date.h"
#include "updates/update_notice.h"
#include "updates/text_lines.h"

namespace quorvel {
namespace {

using Json = nlohmann::ordered_json;

// The text under `key`; none when it is missing or null, an error for any other type.
Result<std::optional<std::string>> optional_text(const Json& manifest, const char* key) {
  // Expects an object; read_manifest makes sure of that before it reads a field.
  const auto found = manifest.find(key);
  if (found == manifest.end() || found->is_null()) return std::optional<std::string>();
  if (!found->is_string()) return fail(std::string("the update manifest's ") + key + " is not a text");
  return std::optional<std::string>(found->get<std::string>());
}

Result<std::string> required_text(const Json& manifest, const char* key) {
  auto text = optional_text(manifest, key);
  if (!text) return text.error();
  // Missing, null and empty end in the same message, so a required text is never blank in an
  // accepted offer.
  if (!*text || (*text)->empty()) return fail(std::string("the update manifest has no ") + key);
  return std::move(**text);
}

}  // namespace

std::string manifest_address(std::string_view endpoint, std::string_view target, std::string_view arch,
                             std::string_view current_version) {
  std::string address(endpoint);
  // Placeholders are filled in turn, so a value put in earlier must not itself contain a later
  // placeholder, or that would be filled as well.
  replace_all(address, "{{target}}", target);
  replace_all(address, "{{arch}}", arch);
  replace_all(address, "{{current_version}}", current_version);
  return address;
}

Result<UpdateOffer> read_manifest(std::string_view body, std::string_view current) {
  // The release server's answer is outside bytes: read within bounds, in time linear in its length.
  const auto reading = read_bounded_json(body, RepeatedKeys::last_wins);
  if (!reading.value || !reading.value->is_object()) return fail("the update manifest is not a JSON object");
  const Json& manifest = *reading.value;
  UpdateOffer offer;
  // The order decides which error is reported when several fields are wrong: version, then url,
  // then signature.
  auto version = required_text(manifest, "version");
  if (!version) return version.error();
  auto url = required_text(manifest, "url");
  if (!url) return url.error();
  auto signature = required_text(manifest, "signature");
  if (!signature) return signature.error();
  auto notes = optional_text(manifest, "notes");
  // Notes may be left out, but notes of another type still fail the whole manifest.
  if (!notes) return notes.error();
  auto published = optional_text(manifest, "pub_date");
  if (!published) return published.error();
  offer.info.version = std::move(*version);
  offer.info.current = std::string(current);
  offer.info.notes = notes_or_none(std::move(*notes));
  if (*published) {
    // An unreadable date leaves the field unset instead of failing, because an install does not
    // need it.
    if (auto date = parse_rfc3339(**published)) offer.info.date = format_publish_date(*date);
  }
  offer.url = std::move(*url);
  offer.signature = std::move(*signature);
  return offer;
}

}  // namespace quorvel
