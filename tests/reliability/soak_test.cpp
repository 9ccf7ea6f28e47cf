// The soak: the built-in player with random taps and swipes thrown in (so pauses, revives, play
// agains, shop visits and home reloads happen as a restless player makes them), checked frame by
// frame from the trace. A failure names its seed; `scripts/soak` runs 30 minutes of game time.
//
// QUILLO_SOAK_SECONDS (180 here) and QUILLO_SOAK_SEED (1) choose the run.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/level/track_parts.h"
#include "tests/reliability/run_quillo.h"
#include "tests/support/support.h"

namespace {

namespace fs = std::filesystem;

long rss_kb(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(f, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

// Taps anywhere and swipes every half second to two and a half seconds.
std::string restless_player(uint64_t seed, int64_t frames) {
  std::mt19937_64 rng(seed);
  std::string out;
  const char* dirs[] = {"left", "right", "up", "down"};
  for (int64_t f = 360 + static_cast<int64_t>(rng() % 120); f < frames; f += 30 + static_cast<int64_t>(rng() % 120)) {
    if (rng() % 10 < 6) {
      out += std::to_string(f) + " swipe " + dirs[rng() % 4] + "\n";
    } else {
      const int x = static_cast<int>(rng() % 540), y = static_cast<int>(rng() % 960);
      out += std::to_string(f) + " down " + std::to_string(x) + " " + std::to_string(y) + "\n";
      out += std::to_string(f + 1) + " up\n";
    }
  }
  return out;
}

TEST(Soak, TheRunnerStaysOnTheTrackAndNothingGoesNegative) {
  if (!fs::exists(reliability::quillo())) GTEST_SKIP() << "no quillo executable beside the test";
  double seconds = 180;
  uint64_t seed = 1;
  if (const char* s = std::getenv("QUILLO_SOAK_SECONDS")) seconds = std::atof(s);
  if (const char* s = std::getenv("QUILLO_SOAK_SEED")) seed = std::strtoull(s, nullptr, 10);
  const int64_t frames = std::llround(seconds * 60);
  testing_support::TempDir dir;
  std::ofstream(dir.path() / "events.txt") << restless_player(seed, frames);
  const std::string trace = dir.str() + "/trace.jsonl";

  const pid_t pid = fork();
  if (pid == 0) {
    setenv("XDG_STATE_HOME", (dir.str() + "/state").c_str(), 1);
    const std::string s = std::to_string(seed), n = std::to_string(frames), data = dir.str() + "/data",
                      events = dir.str() + "/events.txt";
    if (!freopen("/dev/null", "w", stdout) || !freopen((dir.str() + "/log.txt").c_str(), "w", stderr)) _exit(126);
    execl(reliability::quillo().c_str(), "quillo", "--headless", "--autoplay", "--frames", n.c_str(), "--seed",
          s.c_str(), "--data-dir", data.c_str(), "--events", events.c_str(), "--trace", trace.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  std::vector<std::pair<double, long>> memory;  // seconds since start, kB
  const auto start = std::chrono::steady_clock::now();
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    const long kb = rss_kb(pid);
    if (kb > 0)
      memory.emplace_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), kb);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "seed " << seed << ": the game did not finish";

  std::ifstream in(trace);
  int64_t lines = 0;
  bool was_on = false;
  double last_z = 0, back = 0;
  for (std::string line; std::getline(in, line); ++lines) {
    const auto j = nlohmann::json::parse(line);
    const int64_t frame = j.at("frame").get<int64_t>();
    ASSERT_GE(j.value("score", 0), 0) << "seed " << seed << " frame " << frame;
    ASSERT_GE(j.value("coins", 0), 0) << "seed " << seed << " frame " << frame;
    if (j.contains("stock")) {
      for (const auto& [name, count] : j.at("stock").items()) {
        ASSERT_GE(count.get<int>(), 0) << "seed " << seed << " frame " << frame << ": " << name;
      }
    }
    // Between scenes (a home reload) there is no runner, and no run.
    const bool on = j.value("isplay", false) && j.contains("runner");
    if (on) {
      const double x = j.at("runner").at("x").get<double>(), z = j.at("runner").at("z").get<double>();
      // The walls' inner faces: an outward swipe from an outer lane leans him against one
      // (his middle then stands at 3.1), and nothing may take him through.
      ASSERT_LE(std::abs(x), game::level::kWallInnerX) << "seed " << seed << " frame " << frame << ": off the track";
      // Contacts push him out of what he touched by a few hundredths (0.08 at seed 1); a step
      // back farther than that is a jump back in the world.
      if (was_on) {
        ASSERT_GE(z, last_z - 0.5) << "seed " << seed << " frame " << frame << ": went back";
        back = std::max(back, last_z - z);
      }
      last_z = z;
    }
    was_on = on;
  }
  EXPECT_EQ(lines, frames) << "seed " << seed;

#if !defined(__SANITIZE_ADDRESS__)
  // Steady play holds its memory: the end against a third of the way in (minute 10 of 30).
  ASSERT_GT(memory.size(), 6u);
  const double third = memory.back().first / 3;
  long at_third = memory.front().second;
  for (const auto& [t, kb] : memory) {
    if (t <= third) at_third = kb;
  }
  const long at_end = memory.back().second;
  std::printf("seed %llu: %lld frames, largest step back %.3f, memory %ld kB a third of the way, %ld kB at the end\n",
              static_cast<unsigned long long>(seed), static_cast<long long>(frames), back, at_third, at_end);
  EXPECT_LE(at_end, at_third * 105 / 100) << "seed " << seed;
#endif
}

}  // namespace
