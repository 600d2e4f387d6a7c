#include "util/uuid.h"

#include <uuid/uuid.h>

namespace quorvel {

std::string new_uuid_v4() {
  uuid_t bytes;
  uuid_generate_random(bytes);  // kernel random bytes (getrandom), version and variant bits set
  char text[37];
  uuid_unparse_lower(bytes, text);
  return std::string(text, 36);
}

}  // namespace quorvel
