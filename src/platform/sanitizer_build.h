// Whether this program was built with AddressSanitizer (g++ and clang tell it differently). The
// sanitizer builds pair it with UndefinedBehaviorSanitizer (make asan, make fuzz). Header-only.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define QUORVEL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVEL_ADDRESS_SANITIZER 1
#endif
#endif

namespace quorvel {

#ifdef QUORVEL_ADDRESS_SANITIZER
inline constexpr bool kSanitizerBuild = true;
#else
inline constexpr bool kSanitizerBuild = false;
#endif

}  // namespace quorvel
