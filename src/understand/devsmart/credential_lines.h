// Recognises credentials written into configuration and notes as their programs write them: a
// credential key with its value ("token: eyJ…" in a kubeconfig, "password = …" in an INI file,
// "\"auth\": \"…\"" in a registry's JSON, "//host/:_authToken=…" in .npmrc), a netrc entry
// ("machine … login … password …", on one line or many), an address carrying its password
// ("https://user:token@host"), JSON pairs written on one line and a one-time password's seed
// ("otpauth://totp/…?secret=…"), an access token standing as a word of its own, a bearer or JSON
// web token, a .pgpass line ("host:port:database:user:password") or a saved cookie (a login
// session, as curl and browsers' exports keep it). Pure; any thread.
#pragma once

#include <string_view>

namespace quorvel {

// Whether the text starts like an access token as a service issues it ("ghp_", "xoxb-", "sk-" …).
bool starts_with_token(std::string_view text);

// Whether the text holds a credential in one of those forms. Placeholders ("${PASSWORD}",
// "<your token>", "{{ secret }}") and empty or yes/no values are not credentials.
bool holds_credential(std::string_view text);

}  // namespace quorvel
