// Saved mail messages (.eml, .emlx) to text: the sender, recipient, date and subject lines, then
// the text of one body part, plain text preferred. Never fails; used by the mail route.
#pragma once

#include <optional>
#include <string>

namespace quorvel {

// Text of a message's bytes (already cut to the read limit); nothing only without bytes.
std::optional<std::string> mail_message_text(const std::optional<std::string>& bytes);

}  // namespace quorvel
