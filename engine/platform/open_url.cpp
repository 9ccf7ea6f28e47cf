#include "engine/platform/open_url.h"

#include "engine/core/log.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace engine {
namespace {

bool starts_with_nocase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

bool all_digits(std::string_view s) {
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Why an address is refused, or null when it may be opened.
const char* refusal(std::string_view url) {
  std::string_view rest;
  if (starts_with_nocase(url, "https://")) {
    rest = url.substr(8);
  } else if (starts_with_nocase(url, "http://")) {
    rest = url.substr(7);
  } else {
    return "only http and https addresses are opened";
  }
  for (char c : url) {
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return "it contains a space or a control character";
  }
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  std::string_view host = authority.substr(authority.rfind('@') + 1);  // npos + 1 == 0
  std::string_view port;
  if (!host.empty() && host.front() == '[') {
    size_t close = host.find(']');
    if (close == std::string_view::npos || close == 1) return "its host is not a valid address";
    std::string_view after = host.substr(close + 1);
    if (!after.empty() && after.front() != ':') return "its host is not a valid address";
    if (!after.empty()) port = after.substr(1);
    host = host.substr(0, close + 1);
  } else if (size_t colon = host.find(':'); colon != std::string_view::npos) {
    port = host.substr(colon + 1);
    host = host.substr(0, colon);
  }
  if (host.empty()) return "it has no host";
  if (!all_digits(port)) return "its port is not a number";
  return nullptr;
}

// Refused addresses are outside input: keep them from breaking up or spoofing log lines.
std::string printable(std::string_view s) {
  constexpr size_t kMax = 300;
  std::string out;
  for (char c : s.substr(0, kMax)) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) {
      static const char* hex = "0123456789abcdef";
      out += "\\x";
      out += hex[u >> 4];
      out += hex[u & 0xf];
    } else {
      out += c;
    }
  }
  if (s.size() > kMax) out += "…";
  return out;
}

// Between fork and exec only async-signal-safe calls: the game has other threads.
[[noreturn]] void report_and_exit(int fd, int err, int code) {
  ssize_t ignored = write(fd, &err, sizeof err);
  (void)ignored;
  _exit(code);
}

}  // namespace

bool is_openable_url(std::string_view url) { return refusal(url) == nullptr; }

bool open_url(const std::string& url) {
  if (const char* why = refusal(url)) {
    log::warn("refusing to open address '{}': {}", printable(url), why);
    return false;
  }
  const char* env = std::getenv("QUILLO_URL_OPENER");
  std::string opener = env && *env ? env : "xdg-open";
  std::string address = url;
  char* argv[] = {opener.data(), address.data(), nullptr};

  // The pipe closes by itself when exec succeeds; anything written to it is the errno of the
  // step that failed. That is how we know the opener really started without waiting for it.
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    log::error("cannot open address {}: pipe failed ({})", url, std::strerror(errno));
    return false;
  }
  pid_t child = fork();
  if (child < 0) {
    int err = errno;
    close(fds[0]);
    close(fds[1]);
    log::error("cannot open address {}: fork failed ({})", url, std::strerror(err));
    return false;
  }
  if (child == 0) {
    close(fds[0]);
    // The middle process exits at once, so the opener is adopted by init and never lingers
    // as our zombie however long the browser runs.
    pid_t grandchild = fork();
    if (grandchild < 0) report_and_exit(fds[1], errno, 1);
    if (grandchild > 0) _exit(0);
    // Our own signal set-up (an ignored SIGPIPE, blocked signals) is no business of the browser's,
    // and Ctrl-C on the game's terminal should not close it.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigaction(SIGPIPE, &dfl, nullptr);
    setsid();
    int devnull = open("/dev/null", O_RDONLY);
    if (devnull >= 0 && devnull != STDIN_FILENO) {
      dup2(devnull, STDIN_FILENO);
      close(devnull);
    }
    execvp(argv[0], argv);
    report_and_exit(fds[1], errno, 127);
  }

  close(fds[1]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
  int child_err = 0;
  ssize_t got;
  do {
    got = read(fds[0], &child_err, sizeof child_err);
  } while (got < 0 && errno == EINTR);
  close(fds[0]);
  if (got == static_cast<ssize_t>(sizeof child_err)) {
    log::error("cannot open address {}: the opener '{}' did not start ({})", url, opener, std::strerror(child_err));
    return false;
  }
  log::info("opening address {} with {}", url, opener);
  return true;
}

}  // namespace engine
