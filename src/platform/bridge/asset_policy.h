// How the bridge answers for an embedded asset: the Content-Security-Policy it carries (a page
// with an inline script admits exactly that script by its hash) and whether the request takes
// the stored brotli bytes as they are. Pure functions; BridgeServer applies them.
#pragma once

#include <string>
#include <string_view>

#include "platform/bridge/embedded_asset.h"

namespace quorvel {

std::string content_security_policy(const EmbeddedAsset& asset);

// An Accept-Encoding header that names "br" (in any letter case) without q=0.
bool accepts_brotli(std::string_view accept_encoding);

}  // namespace quorvel
