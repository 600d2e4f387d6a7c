#include "platform/launch_page.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/unique_fd.h"

namespace quorvel {
namespace {

// The address is the bridge's own (digits, hexadecimal, "/", ":", "?"): nothing in it needs
// escaping in HTML.
std::string forwarding_html(const std::string& url) {
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
         "<meta http-equiv=\"refresh\" content=\"0;url=" + url + "\"><title>Quorvel</title></head>\n"
         "<body><p>Opening <a href=\"" + url + "\">Quorvel</a>…</p></body></html>\n";
}

}  // namespace

Result<std::filesystem::path> write_launch_page(const std::filesystem::path& folder, const std::string& url) {
  const std::filesystem::path path = folder / "launch.html";
  UniqueFd file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
  // A file left by an earlier run keeps its mode on open: make it private before it gets the token.
  if (!file.ok() || ::fchmod(file.get(), 0600) != 0 || !write_all(file.get(), forwarding_html(url))) {
    return fail("couldn't write " + path.string() + ": " + std::strerror(errno));
  }
  return path;
}

}  // namespace quorvel
