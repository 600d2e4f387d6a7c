// The sentences file understanding shows the user as reasons for a category, in one place so
// their wording stays exact. Templates fill their "{}" placeholders in order (fmt syntax).
#pragma once

#include <string_view>

namespace quorvel::reasons {

// Secret, key and certificate files.
inline constexpr std::string_view kPrivateKey = "Contains a private key";
inline constexpr std::string_view kPuttyPrivateKey = "PuTTY private key";
inline constexpr std::string_view kSshPublicKey = "SSH public key";
inline constexpr std::string_view kCertificateByContents = "Certificate (by its contents)";
inline constexpr std::string_view kEnvironmentFile = "Environment file with secrets";
inline constexpr std::string_view kCredentialsOrKeystore = "Credentials or signing keystore";
inline constexpr std::string_view kNamedLikeSshKey = "Named like an SSH key";

// Developer and design files.
inline constexpr std::string_view kConnectionFile = "Remote desktop / VPN connection file";
inline constexpr std::string_view kHarLog = "Browser network log (HAR)";
inline constexpr std::string_view kLogFile = "Log file";
inline constexpr std::string_view kAppBuild = "App build";
inline constexpr std::string_view kDatabaseDump = "Database dump";
inline constexpr std::string_view kIconFile = "Icon file";
inline constexpr std::string_view kJupyterNotebook = "Jupyter notebook";
inline constexpr std::string_view kPostmanCollection = "Postman collection";
inline constexpr std::string_view kOpenApiSpec = "OpenAPI / Swagger spec";
inline constexpr std::string_view kConfigurationFile = "Configuration file";
// The filler opens the sentence, so it needs the capital letter itself; the same goes for kCode
// and kKindFile.
inline constexpr std::string_view kDesignFile = "{} design file";
inline constexpr std::string_view kStockImage = "Stock image from {}";
inline constexpr std::string_view kDesignExport = "Exported from a design tool (Figma-style layer name)";
inline constexpr std::string_view kMockup = "Mockup";
inline constexpr std::string_view kLogo = "Logo";
// Kept apart from kIconFile, whose wording is "Icon file".
inline constexpr std::string_view kIcon = "Icon";
inline constexpr std::string_view kCode = "{} code";

// Names.
inline constexpr std::string_view kNamedLikeScreenshot = "Named like a screenshot";
inline constexpr std::string_view kCameraStyleName = "Camera-style photo name";
inline constexpr std::string_view kNamedLikeScreenRecording = "Named like a screen recording";
// The curly quotes belong to the template, so the filler comes without quotes. They take several
// bytes each in UTF-8, so the view's size is not the number of characters shown.
inline constexpr std::string_view kNameMentions = "Name mentions “{}”";
inline constexpr std::string_view kNameContains = "Name contains “{}”";

// Contents.
inline constexpr std::string_view kContentsConfirm = "Contents confirm it: {}";
// Opens with an ellipsis and "but", so it reads properly only after another reason. The article
// "a" is fixed: the filler must be a noun that goes with "a", without an article of its own.
inline constexpr std::string_view kReadsLikeLongDocument = "…but the contents read like a long document, not a {}";
// Two fillers in this order: the kind, again after a fixed "a", then the words quoted from the
// title.
inline constexpr std::string_view kTitleSays = "Title says it's a {} (“{}”)";
inline constexpr std::string_view kFieldsFound = "{} fields found: {}";
// The second placeholder takes the plural ending: "3" and "s" give "3 amounts in the document",
// "1" and an empty text give "1 amount in the document".
inline constexpr std::string_view kAmountsInDocument = "{} amount{} in the document";
// There is no article before the placeholder, unlike in kTitleSays, so a filler such as "an
// invoice" has to bring its own.
inline constexpr std::string_view kPhotoOfDocument = "A photo of a document — its text reads like {}";

// Image facts.
inline constexpr std::string_view kScreenshotTagConfirms = "Screenshot tag inside the file confirms it";
inline constexpr std::string_view kMarkedAsScreenshot = "Marked as a screenshot inside the file";
inline constexpr std::string_view kTakenWith = "Taken with {}";
// The single placeholder sits inside brackets and takes the size as one piece of text, for example
// one in the form of kPixelSize.
inline constexpr std::string_view kScreenSized = "Exactly screen-sized ({}) with no camera data";
// Two fillers joined by a multiplication sign, not the letter x: 1920 and 1080 give "1920×1080".
inline constexpr std::string_view kPixelSize = "{}×{}";
inline constexpr std::string_view kRetinaPng = "Retina PNG with no camera data — typical of screen captures";

// Extension, vendor and kind.
inline constexpr std::string_view kContentsAreReally = "Contents are really {} {} (it {})";
// A fragment, hence the small first letter. The dot is in the template, so the extension is passed
// without one, as in kKindFile.
inline constexpr std::string_view kIsNamed = "is named .{}";
inline constexpr std::string_view kHasNoExtension = "has no extension";
inline constexpr std::string_view kVendorInName = "Vendor {} in name";
// Takes the same filler as kVendorInName; the two differ in where the vendor was seen.
inline constexpr std::string_view kVendorInContents = "Vendor {} found in contents";
inline constexpr std::string_view kKindFile = "{} file (.{})";

}  // namespace quorvel::reasons
