// Recognises credentials written into configuration and notes as their programs write them: a
// credential key with its value ("token: eyJ…" in a kubeconfig, "password = …" in an INI file,
// "\"auth\": \"…\"" in a registry's JSON, "//host/:_authToken=…" in .npmrc), a netrc entry
// ("machine … login … password …", on one line or many) and an address carrying its password
// ("https://user:token@host"). Pure; any thread.
#pragma once

#include <string_view>

namespace quorvel {

// Whether the text holds a credential in one of those forms. Placeholders ("${PASSWORD}",
// "<your token>", "{{ secret }}") and empty or yes/no values are not credentials.
bool holds_credential(std::string_view text);

}  // namespace quorvel
