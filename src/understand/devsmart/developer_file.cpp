#include "understand/devsmart/developer_file.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <initializer_list>

#include "understand/devsmart/extension_tools.h"
#include "understand/reasons.h"
#include "understand/words/patterns.h"
#include "util/text/name_words.h"
#include "util/text/unicode_text.h"

namespace quorvel {
namespace {

using Words = std::initializer_list<std::string_view>;

bool is_one_of(std::string_view value, Words set) { return std::find(set.begin(), set.end(), value) != set.end(); }

DeveloperMatch match(std::string_view reason, DocCategory category, uint8_t confidence,
                     std::optional<std::string_view> detail = std::nullopt) {
  return {std::string(reason), detail ? std::optional<std::string>(*detail) : std::nullopt, category, confidence};
}

DeveloperMatch secret_match(SecretKind kind) {
  switch (kind) {
    case SecretKind::PrivateKey: return match(reasons::kPrivateKey, DocCategory::SshKey, 97);
    case SecretKind::PuttyPrivateKey: return match(reasons::kPuttyPrivateKey, DocCategory::SshKey, 97);
    case SecretKind::SshPublicKey: return match(reasons::kSshPublicKey, DocCategory::SshKey, 95);
    case SecretKind::Certificate: return match(reasons::kCertificateByContents, DocCategory::Certificate, 95);
    case SecretKind::EnvironmentFile: return match(reasons::kEnvironmentFile, DocCategory::Secret, 96);
    case SecretKind::CredentialsOrKeystore: return match(reasons::kCredentialsOrKeystore, DocCategory::Secret, 96);
  }
  return match(reasons::kCredentialsOrKeystore, DocCategory::Secret, 96);
}

struct ExtensionRule {
  Words extensions;
  std::string_view reason;
  DocCategory category;
  uint8_t confidence;
  std::optional<std::string_view> detail;
};

std::optional<DeveloperMatch> match_by_extension(std::string_view extension) {
  static const std::array<ExtensionRule, 7> rules = {{
      {{"rdp", "vpn", "ovpn", "tblk"}, reasons::kConnectionFile, DocCategory::ConnectionFile, 92, std::nullopt},
      {{"har"}, reasons::kHarLog, DocCategory::Log, 88, "Network"},
      {{"log"}, reasons::kLogFile, DocCategory::Log, 80, std::nullopt},
      {{"apk", "aab", "ipa", "xapk"}, reasons::kAppBuild, DocCategory::AppBuild, 88, std::nullopt},
      {{"sql", "bak", "dump", "bson", "sqlite", "sqlite3"}, reasons::kDatabaseDump, DocCategory::DatabaseDump, 88,
       std::nullopt},
      {{"ico", "icns"}, reasons::kIconFile, DocCategory::Icon, 90, std::nullopt},
      {{"ipynb"}, reasons::kJupyterNotebook, DocCategory::Notebook, 90, std::nullopt},
  }};
  for (const ExtensionRule& rule : rules) {
    if (is_one_of(extension, rule.extensions)) return match(rule.reason, rule.category, rule.confidence, rule.detail);
  }
  return std::nullopt;
}

// The display name of a stock site as matched in a name ("Adobe_Stock" -> "Adobe Stock").
std::string_view stock_site_name(std::string_view matched) {
  std::string key = lower_case(matched);
  std::erase_if(key, [](char c) { return c == '-' || c == '_' || c == ' '; });
  static const std::array<std::pair<std::string_view, std::string_view>, 9> names = {{
      {"pexels", "Pexels"},
      {"istock", "iStock"},
      {"pixabay", "Pixabay"},
      {"freepik", "Freepik"},
      {"pngtree", "Pngtree"},
      {"unsplash", "Unsplash"},
      {"vecteezy", "Vecteezy"},
      {"adobestock", "Adobe Stock"},
      {"shutterstock", "Shutterstock"},
  }};
  for (const auto& [site, name] : names) {
    if (site == key) return name;
  }
  return "Other";
}

std::optional<DeveloperMatch> match_image_name(std::string_view stem, std::string_view lower_stem) {
  if (const auto site = stock_photo_site_pattern().find(lower_stem)) {
    const std::string_view name = stock_site_name(site->group(0));
    return match(fmt::format(reasons::kStockImage, name), DocCategory::StockPhoto, 92, name);
  }
  if (design_layer_name_pattern().search(trim_white_space(stem))) {
    return match(reasons::kDesignExport, DocCategory::DesignExport, 88);
  }
  const std::string words = name_to_words(stem);
  const auto has_any = [&](Words needles) {
    return std::any_of(needles.begin(), needles.end(), [&](std::string_view w) { return contains_whole_word(words, w); });
  };
  if (has_any({"mockup", "mock up"})) return match(reasons::kMockup, DocCategory::Mockup, 88);
  if (has_any({"logo", "logos", "favicon"})) return match(reasons::kLogo, DocCategory::Logo, 86);
  if (has_any({"icon"}) || lower_stem.starts_with("ic_")) return match(reasons::kIcon, DocCategory::Icon, 84);
  return std::nullopt;
}

bool is_postman_file(std::string_view full_name, std::string_view lower_stem, std::string_view extension) {
  return full_name.ends_with(".postman_collection.json") || full_name.ends_with(".postman_environment.json") ||
         (lower_stem.find("postman") != std::string_view::npos && extension == "json");
}

bool is_api_spec(std::string_view lower_stem, std::string_view extension) {
  return is_one_of(extension, {"yaml", "yml", "json"}) &&
         (lower_stem.find("openapi") != std::string_view::npos || lower_stem.find("swagger") != std::string_view::npos);
}

bool is_config_file(std::string_view lower_stem, std::string_view extension) {
  return is_one_of(lower_stem, {"nginx", "makefile", "procfile", "dockerfile", "docker-compose"}) ||
         is_one_of(extension, {"conf", "ini", "yml", "toml", "yaml"});
}

}  // namespace

std::optional<DeveloperMatch> detect_developer_file(std::string_view stem, std::string_view extension,
                                                    std::optional<SecretKind> secret) {
  if (secret) return secret_match(*secret);
  const std::string lower_stem = lower_case(stem);
  const std::string full_name = extension.empty() ? lower_stem : lower_stem + "." + std::string(extension);
  if (is_one_of(lower_stem, {"id_rsa", "id_dsa", "id_ecdsa", "id_ed25519"})) {
    return match(reasons::kNamedLikeSshKey, DocCategory::SshKey, 96);
  }
  if (auto by_extension = match_by_extension(extension)) return by_extension;
  if (is_postman_file(full_name, lower_stem, extension)) {
    return match(reasons::kPostmanCollection, DocCategory::ApiCollection, 94);
  }
  if (is_api_spec(lower_stem, extension)) return match(reasons::kOpenApiSpec, DocCategory::ApiSpec, 92);
  if (is_config_file(lower_stem, extension)) return match(reasons::kConfigurationFile, DocCategory::ConfigFile, 80);
  if (const auto app = design_app_for_extension(extension)) {
    return match(fmt::format(reasons::kDesignFile, *app), DocCategory::DesignFile, 92, *app);
  }
  if (is_one_of(extension, {"png", "jpg", "jpeg", "webp", "svg"})) {
    if (auto image = match_image_name(stem, lower_stem)) return image;
  }
  if (const auto language = language_for_extension(extension)) {
    return match(fmt::format(reasons::kCode, *language), DocCategory::Code, 80, *language);
  }
  return std::nullopt;
}

}  // namespace quorvel
