// Text of an Outlook message (.msg): subject, sender, recipients and plain-text body from the
// property streams of its root storage. Used by the old-Office reader.
#pragma once

#include <string>

#include "understand/cfb/compound_file.h"

namespace quorvel {

// Each property found, one a line; attachments and recipient storages are not read.
std::string outlook_message_text(const CompoundFile& message);

}  // namespace quorvel
