/*
 * Makes minisign keys and signatures in two ways: TestSigningKey assembles the format itself with
 * libsodium, and MinisignTool runs the real minisign program. Both answer with the whole text of
 * the key or signature file, encoded in base64 once more.
 */
#include "support/minisign_signer.h"

#include <fcntl.h>
#include <sodium.h>
#include <spawn.h>
#include <sys/wait.h>

#include <stdexcept>
#include <vector>

#include "support/temp_home.h"

extern char** environ;

namespace quorvel::testing {
namespace {

std::string bytes_text(const unsigned char* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// Runs the program with its arguments (no shell) and answers whether it exited with 0.
bool run(std::vector<std::string> argv) {
  // These pointers lead into argv's own strings, so argv must stay alive and unchanged until the
  // spawn. The list has to end with a null pointer.
  std::vector<char*> args;
  for (auto& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // With empty input, a program that asks a question reads the end of the file instead of waiting
  // for the terminal.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int started = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns an error number rather than setting errno; on failure there is no child
  // to wait for.
  if (started != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  // A program ended by a signal counts as failed too.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::string base64_of(std::string_view bytes) {
  // The macro's length includes a terminating zero, which sodium_bin2base64 writes and the resize
  // below removes.
  std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  text.resize(text.size() - 1);  // the terminating zero
  return text;
}

TestSigningKey::TestSigningKey() {
  // sodium_init answers 1 when the library is already running, so only a negative answer is a
  // failure.
  if (sodium_init() < 0) throw std::runtime_error("libsodium couldn't start");
  crypto_sign_keypair(public_key_.data(), secret_key_.data());
  randombytes_buf(key_id_.data(), key_id_.size());
}

std::string TestSigningKey::public_key_file_base64() const {
  // The key line holds 2 + 8 + 32 = 42 bytes, which is 56 characters of base64.
  const std::string line = "Ed" + bytes_text(key_id_.data(), 8) + bytes_text(public_key_.data(), 32);
  return base64_of("untrusted comment: minisign public key\n" + base64_of(line) + "\n");
}

std::string TestSigningKey::sign(std::string_view bytes, std::string_view trusted_comment, bool prehashed) const {
  std::string message(bytes);
  // A prehashed signature covers the 64-byte BLAKE2b hash of the bytes instead of the bytes. The
  // tag in the signature line, "ED" or "Ed", tells the verifier which one to check.
  if (prehashed) {
    unsigned char hash[crypto_generichash_BYTES_MAX];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                       nullptr, 0);
    message = bytes_text(hash, sizeof hash);
  }
  unsigned char signature[crypto_sign_BYTES];
  crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                       secret_key_.data());
  const std::string signature_text = bytes_text(signature, sizeof signature);
  // The second signature covers the first one and the trusted comment together, so changing either
  // makes it fail. The raw 64 bytes are signed here, not their base64 text.
  const std::string global_message = signature_text + std::string(trusted_comment);
  unsigned char global[crypto_sign_BYTES];
  crypto_sign_detached(global, nullptr, reinterpret_cast<const unsigned char*>(global_message.data()),
                       global_message.size(), secret_key_.data());
  const std::string line = (prehashed ? "ED" : "Ed") + bytes_text(key_id_.data(), 8) + signature_text;
  return base64_of("untrusted comment: signature from a test key\n" + base64_of(line) + "\ntrusted comment: " +
                   std::string(trusted_comment) + "\n" + base64_of(bytes_text(global, sizeof global)) + "\n");
}

MinisignTool::MinisignTool(std::filesystem::path folder) : folder_(std::move(folder)) {
  // -W makes a key without a password, so neither this step nor a later signing has to ask for
  // one.
  ready_ = run({"minisign", "-G", "-W", "-p", (folder_ / "test.pub").string(), "-s", (folder_ / "test.key").string()});
}

std::string MinisignTool::public_key_file_base64() const { return base64_of(read_text_file(folder_ / "test.pub")); }

std::string MinisignTool::sign(const std::filesystem::path& file, std::string_view trusted_comment) const {
  // Each call uses this same file name, so calls on one folder must not overlap.
  const auto signature = folder_ / "package.minisig";
  if (!run({"minisign", "-S", "-s", (folder_ / "test.key").string(), "-m", file.string(), "-x", signature.string(),
            "-t", std::string(trusted_comment)})) {
    // An empty answer means that minisign couldn't be run or didn't exit with 0.
    return {};
  }
  return base64_of(read_text_file(signature));
}

}  // namespace quorvel::testing
