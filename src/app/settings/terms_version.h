// The current version of the terms of use. Accepting the terms records it in the settings'
// acceptedTerms; the legal status and the usage ping compare acceptedTerms with it.
#pragma once

#include <string_view>

namespace quorvel {

inline constexpr std::string_view kTermsVersion = "2026-10-17";

}  // namespace quorvel
