/*
 * Checks the address template and the reading of manifests, from a full offer through tolerated
 * gaps to refused bodies. The functions work on plain strings, so no server is needed, and the
 * error texts are compared in full.
 */
#include "updates/update_manifest.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

namespace quorvel {
namespace {

TEST(UpdateManifestTest, TheAddressNamesSystemArchitectureAndVersion) {
  EXPECT_EQ(manifest_address("https://releases.example/api/v1/update/{{target}}/{{arch}}/{{current_version}}", "linux",
                             "x86_64", "0.1.0"),
            "https://releases.example/api/v1/update/linux/x86_64/0.1.0");
}

TEST(UpdateManifestTest, AnOfferCarriesTheNotesAsGivenAndAShownDate) {
  // The notes have spaces and a line break around them to show that they are not trimmed, and the
  // unknown member "extra" must be ignored.
  auto offer = read_manifest(R"({"version":"1.5.0","notes":"  Faster search.\n","pub_date":"2026-03-05T09:30:00Z",
                                 "url":"https://releases.example/quorvel-1.5.0","signature":"c2ln","extra":1})",
                             "1.4.0");
  ASSERT_TRUE(offer) << offer.error().message;
  // Compared as JSON to cover the order of the members and the shown form of the date, where 09:30
  // becomes 9:30.
  EXPECT_EQ(write_update_info_json(offer->info).dump(),
            R"({"version":"1.5.0","current":"1.4.0","notes":"  Faster search.\n","date":"2026-03-05 9:30:00.0 +00:00:00"})");
  EXPECT_EQ(offer->url, "https://releases.example/quorvel-1.5.0");
  // Still base64: reading the manifest does not decode the signature.
  EXPECT_EQ(offer->signature, "c2ln");
}

TEST(UpdateManifestTest, BlankNotesAndAnUnreadableDateAreNone) {
  // "url" and "signature" are single letters because reading asks only that they are texts and not
  // empty.
  auto offer = read_manifest(R"({"version":"1.5.0","notes":" \n ","pub_date":"yesterday","url":"u","signature":"s"})",
                             "1.4.0");
  ASSERT_TRUE(offer);
  EXPECT_EQ(offer->info.notes, std::nullopt);
  EXPECT_EQ(offer->info.date, std::nullopt);
}

TEST(UpdateManifestTest, ManifestsWithoutWhatAnInstallNeedsFail) {
  struct Case {
    std::string body;
    const char* error;
  };
  // A release server's answer is read within the bounds of every outside JSON text.
  const std::string deep = std::string(100, '[') + std::string(100, ']');
  // `deep` is valid JSON, 100 arrays inside one another, placed under a member that would
  // otherwise be ignored. Its row therefore fails for the nesting alone.
  const Case cases[] = {
      {"not json", "the update manifest is not a JSON object"},
      {"[]", "the update manifest is not a JSON object"},
      {R"({"url":"u","signature":"s"})", "the update manifest has no version"},
      {R"({"version":"1.5.0","signature":"s"})", "the update manifest has no url"},
      {R"({"version":"1.5.0","url":"u","signature":""})", "the update manifest has no signature"},
      {R"({"version":1,"url":"u","signature":"s"})", "the update manifest's version is not a text"},
      {R"({"version":"1.5.0","url":"u","signature":"s","notes":["a"]})", "the update manifest's notes is not a text"},
      {R"({"version":"1.5.0","url":"u","signature":"s","extra":)" + deep + "}", "the update manifest is not a JSON object"},
      {R"({"version":"1.5.0","url":"u","signature":"s"} trailing)", "the update manifest is not a JSON object"},
  };
  for (const auto& c : cases) {
    auto offer = read_manifest(c.body, "1.4.0");
    // Prints the body, since the rows have no names to tell them apart.
    ASSERT_FALSE(offer) << c.body;
    EXPECT_EQ(offer.error().message, c.error);
  }
}

}  // namespace
}  // namespace quorvel
