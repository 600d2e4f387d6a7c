/*
 * Supplies a one-entry asset table whose page is a string literal, so the returned span and its
 * views stay valid for the program's whole run.
 */
#include "platform/bridge/embedded_asset.h"

namespace quorvel {
namespace {

constexpr std::string_view kPlaceholderPage = R"(<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Quorvel</title>
</head>
<body>
<h1>Quorvel</h1>
<p>Quorvel is running, but its interface is not built yet.</p>
</body>
</html>
)";

constexpr EmbeddedAsset kPlaceholderAssets[] = {
    {"/index.html", "text/html; charset=utf-8", kPlaceholderPage},
};

}  // namespace

std::span<const EmbeddedAsset> placeholder_assets() { return kPlaceholderAssets; }

}  // namespace quorvel
