// The release manifest the update address answers with, and that address itself. A 200 answer
// carries {"version", "notes", "pub_date", "url", "signature"}: the version offered, its release
// notes, its RFC 3339 publish date, the package's address and its minisign signature (base64 of
// the signature file). Pure; any thread.
#pragma once

#include <string>
#include <string_view>

#include "app/update_info.h"
#include "platform/result.h"

namespace quorvel {

// An update as offered: what the interface shows, and where and how the package comes.
struct UpdateOffer {
  UpdateInfo info;
  std::string url;
  std::string signature;
};

// The endpoint with "{{target}}", "{{arch}}" and "{{current_version}}" filled in.
std::string manifest_address(std::string_view endpoint, std::string_view target, std::string_view arch,
                             std::string_view current_version);

// The offer in a manifest; `current` is the running version. Blank notes become none, and so
// does a publish date that is not an RFC 3339 time. Fails for a body that is no such manifest.
Result<UpdateOffer> read_manifest(std::string_view body, std::string_view current);

}  // namespace quorvel
