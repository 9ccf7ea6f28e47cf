/*
 * Turns a reminder into a systemd timer that runs notify-send, or into a log line. The constructor
 * picks the starting backend from the setting, the test variable and what the PATH offers. send()
 * then checks the channel, records the reminder and either logs it or hands a systemd-run command
 * to a background thread. A channel must be registered before anything is sent on it.
 */
#include "engine/services/notifications.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "engine/core/log.h"
#include "engine/services/clock.h"
#include "engine/services/log_text.h"
#include "engine/services/services.h"

extern char** environ;

namespace engine {
namespace {

// The program's full path on the PATH, or empty.
std::string on_path(const char* name) {
  const char* path = std::getenv("PATH");
  if (!path) return {};
  std::stringstream dirs(path);
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    // Shells read an empty PATH entry as the current directory; here it is skipped, so a program
    // lying there is not picked up.
    if (dir.empty()) continue;
    std::filesystem::path p = std::filesystem::path(dir) / name;
    if (access(p.c_str(), X_OK) == 0) return p.string();
  }
  return {};
}

// Unset, empty and "0" count as no; any other value, "false" included, counts as yes.
bool under_test() {
  const char* t = std::getenv("QUILLO_TEST");
  return t && *t && std::string_view(t) != "0";
}

std::string local_text(std::chrono::system_clock::time_point t) {
  const std::tm tm = Clock::local(t);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

// Runs argv[0] with the arguments as they are (no shell) and waits for it.
int run_and_wait(std::vector<std::string> args, std::string& problem) {
  // These pointers lead into the strings of `args`, which must stay unchanged until the spawn.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    problem = std::strerror(rc);
    return -1;
  }
  int status = 0;
  // A signal can interrupt the wait; giving up then would leave the child unreaped.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  // A child ended by a signal gives -1 with `problem` left empty.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

Notifications::Notifications(Services& services, const std::string& setting) : services_(services) {
  systemd_run_ = on_path("systemd-run");
  notify_send_ = on_path("notify-send");
  const bool available = !systemd_run_.empty() && !notify_send_.empty();
  // Under "auto", missing programs choose the log backend silently; an explicit "systemd" reports
  // them.
  if (setting == "log" || (setting == "auto" && (under_test() || !available))) {
    backend_ = Backend::log;
  } else if (setting == "systemd" || setting == "auto") {
    backend_ = available ? Backend::systemd : Backend::log;
    if (!available) log::info("notifications: systemd-run or notify-send missing; reminders are only logged");
  } else {
    log::warn("notifications: unknown backend {}; reminders are only logged", log_quoted(setting));
    backend_ = Backend::log;
  }
}

void Notifications::register_channel(const NotificationChannel& c) { channels_[c.id] = c; }

bool Notifications::send(const Notification& n, const std::string& channel_id) {
  if (!channels_.contains(channel_id)) {
    log::warn("notification {} on unknown channel {} not sent", log_quoted(n.title), log_quoted(channel_id));
    return false;
  }
  sent_.push_back({n, channel_id});
  const auto now = services_.clock().now();
  const auto in = std::chrono::duration_cast<std::chrono::seconds>(n.fire_time - now).count();
  // Whole seconds, cut down: 90.7 s ahead gives 90, and a time already past gives 1, so a late
  // reminder still gets a valid delay.
  const long long seconds = in < 1 ? 1 : in;
  if (backend_ == Backend::log) {
    log::info("reminder for {} on channel {}: {} {}", local_text(n.fire_time), channel_id, log_quoted(n.title),
              log_quoted(n.text));
    return true;
  }
  // A timer of the user's service manager outlives the game; the command is ours alone.
  std::vector<std::string> args = {
      systemd_run_,
      "--user",
      "--quiet",
      "--collect",
      "--on-active=" + std::to_string(seconds) + "s",
      "--timer-property=AccuracySec=1s",
      "--",
      notify_send_,
      "--app-name=Quillo Hero",
      "--icon=" + (n.large_icon.empty() ? std::string("dialog-information") : n.large_icon),
      "--",
      n.title,
      n.text};
  const std::string when = local_text(n.fire_time);
  // Waiting for systemd-run would hold up the caller, so a worker does it with its own copies of
  // the texts. send() returns true without knowing the outcome: a failure shows up only in the
  // log.
  services_.run_in_background([args, when] {
    std::string problem;
    const int rc = run_and_wait(args, problem);
    if (rc == 0) {
      log::info("reminder scheduled for {}", when);
    } else {
      log::warn("reminder for {} not scheduled: systemd-run {}", when,
                problem.empty() ? "ended with status " + std::to_string(rc) : problem);
    }
  });
  return true;
}

}  // namespace engine
