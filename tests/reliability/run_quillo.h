#pragma once
// Runs the quillo executable built beside the test, headless, with its log in a given folder.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace reliability {

struct Ran {
  int code = -1;    // exit status, or -1 when killed by a signal
  std::string out;  // stdout and stderr
};

inline std::string quillo() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "quillo").string();
}

inline std::string quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Runs shell text `cmd` and keeps what it printed.
inline Ran run_shell(const std::string& cmd) {
  Ran r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// `args` is shell text; the log goes to `state_dir` rather than the user's own.
inline Ran run_quillo(const std::string& args, const std::string& state_dir) {
  return run_shell("XDG_STATE_HOME=" + quoted(state_dir) + " " + quoted(quillo()) + " --headless " + args + " 2>&1");
}

}  // namespace reliability
