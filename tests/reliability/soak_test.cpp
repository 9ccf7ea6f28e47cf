// The soak: the built-in player with random taps and swipes thrown in (so pauses, revives, play
// agains, shop visits, home reloads and quits happen as a restless player makes them), checked
// frame by frame from the trace. A tap on "Quit game" ends the game as it would for a player, who
// then starts it again on the same progress: the soak does the same, until the game time asked for
// has been played. A failure names its seed; `scripts/soak` runs 30 minutes of game time.
//
// QUILLO_SOAK_SECONDS (180 here) and QUILLO_SOAK_SEED (1) choose the run; QUILLO_SOAK_KEEP=DIR
// keeps the traces, input scripts and logs there.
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
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/runner/run_state.h"
#include "tests/reliability/run_quillo.h"
#include "tests/support/support.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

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

// One start of the game: its trace and how its memory went (seconds since its start, kB).
struct Segment {
  std::string trace;
  std::vector<std::pair<double, long>> memory;
  int64_t frames = 0;  // trace lines
};

// The timed power-ups whose routine runs exactly while the flag is on, but for the tick in which
// a clock notices its flag went off and the 0.2 s of a restart.
constexpr const char* kTimed[] = {"van", "hutcoin", "x2coin", "gun", "giay"};
constexpr double kTick = 0.1, kRestart = 0.2;
// A wait ends at the first frame at or after its time: one frame of game time late at most
// (1/60 s at time scales up to 1.3, rounded up).
constexpr double kFrameSlack = 0.025;
// The frame step undoes a push back; a runner held against a face stands still for a moment,
// until that counts as a crash (0.15 s), and a death stops him.
constexpr double kLongestStand = 0.3;
constexpr double kLargestFlyingPush = 0.5;
// Coins reach the store only from a run's end, a mystery box (500 or 1000) and a coin pack.
constexpr int kBoxPrizes[] = {500, 1000};
constexpr int kCoinPacks[] = {15000, 65000, 165000, 275000, 725000, 1600000};

// Every frame of every start of one soak, in order.
class Checker {
 public:
  explicit Checker(uint64_t seed) : seed_(seed) {}

  // Returns what went wrong, if anything.
  std::optional<std::string> next(const json& j, int segment) {
    where_ = "seed " + std::to_string(seed_) + " start " + std::to_string(segment + 1) + " frame " +
             std::to_string(j.at("frame").get<int64_t>());
    const double t = j.at("time").get<double>();
    const double dt = segment == segment_ ? t - time_ : 0;
    if (segment != segment_) {
      segment_ = segment;
      was_on_ = false;
      for (auto& [name, spell] : off_) spell = {};
    }
    time_ = t;
    if (auto e = counts(j)) return e;
    if (auto e = track(j, dt)) return e;
    if (auto e = timers(j, dt)) return e;
    if (auto e = coins(j)) return e;
    return std::nullopt;
  }

  double largest_stand() const { return largest_stand_; }
  double largest_back() const { return largest_back_; }
  int runs_banked() const { return runs_banked_; }
  int64_t coins_banked() const { return coins_banked_; }

 private:
  std::string fail(const std::string& what) const { return where_ + ": " + what; }

  std::optional<std::string> counts(const json& j) {
    if (j.value("score", 0) < 0) return fail("score below 0");
    if (j.value("coins", 0) < 0) return fail("run's coins below 0");
    if (j.contains("stock")) {
      for (const auto& [name, count] : j.at("stock").items()) {
        if (count.get<int64_t>() < 0) return fail("saved " + name + " below 0");
      }
    }
    return std::nullopt;
  }

  // Inside the walls while a run is on; forward only, but for a move of the whole world.
  std::optional<std::string> track(const json& j, double dt) {
    // Between scenes (a home reload) there is no runner, and no run.
    const bool on = j.value("isplay", false) && j.contains("runner");
    const int64_t shifts = j.value("recentred", int64_t{0});
    if (on) {
      const double x = j.at("runner").at("x").get<double>(), z = j.at("runner").at("z").get<double>();
      if (std::abs(x) > game::lanes::kWallLean + 1e-4) return fail("off the track at x " + std::to_string(x));
      if (was_on_ && shifts == shifts_) {
        // Float z near 30 000 keeps steps of 0.002. Flying or on the board only the solver keeps
        // him out of a face met head-on, and its push-out stands whole: a few tenths at most.
        const json& flags = j.value("flags", json::array());
        bool flown = false;
        for (const char* f : {"van", "baycoin", "baylongcoin"})
          flown |= std::find(flags.begin(), flags.end(), f) != flags.end();
        const double allowed = flown || flown_ ? kLargestFlyingPush : 2e-3;
        flown_ = flown;
        largest_back_ = std::max(largest_back_, last_z_ - z);
        if (z < last_z_ - allowed)
          return fail("went back from z " + std::to_string(last_z_) + " to " + std::to_string(z));
        const bool moving = j.value("time_scale", 0.0) > 0 && j.value("speed", 0.0) > 0;
        stand_ = moving && z - last_z_ < 1e-3 ? stand_ + dt : 0;
        largest_stand_ = std::max(largest_stand_, stand_);
        if (stand_ > kLongestStand) return fail("stood still for " + std::to_string(stand_) + " s");
      } else {
        stand_ = 0;
      }
      last_z_ = z;
    }
    shifts_ = shifts;
    was_on_ = on;
    return std::nullopt;
  }

  std::optional<std::string> timers(const json& j, double dt) {
    if (!j.contains("timers")) return std::nullopt;
    const json& alive = j.at("timers");
    const json& flags = j.value("flags", json::array());
    for (const char* name : kTimed) {
      const bool flag = std::find(flags.begin(), flags.end(), name) != flags.end();
      const int ticking = alive.contains(name) ? alive[name][0].get<int>() : 0;
      const int restarting = alive.contains(name) ? alive[name][1].get<int>() : 0;
      if (flag && ticking == 0) return fail(std::string(name) + " on with no clock running");
      Spell& s = off_[name];
      // A clock whose flag went off by other means and came back before its next tick leaves
      // at that tick, to the new one.
      s.two = ticking > 1 ? s.two + dt : 0;
      if (s.two > kTick + kFrameSlack) return fail(std::string("two clocks for ") + name);
      if (!flag && (ticking || restarting)) {
        s.seconds += dt;
        s.restart |= restarting > 0;
        const double allowed = (s.restart ? kRestart : kTick) + kFrameSlack;
        if (s.seconds > allowed)
          return fail(std::string(name) + "'s clock ran " + std::to_string(s.seconds) + " s with its flag off");
      } else {
        s.seconds = 0;
        s.restart = false;
      }
    }
    return std::nullopt;
  }

  // The run's coins reach the store once, all of them, by whatever way the run ends.
  std::optional<std::string> coins(const json& j) {
    if (!j.contains("stock") || !j.at("stock").contains("coins")) return std::nullopt;
    if (restarted_) {
      restarted_ = false;
      if (auto e = after_restart(j)) return e;
    }
    const int64_t saved = j.at("stock").at("coins").get<int64_t>();
    const int64_t run = j.value("coins", int64_t{0});
    if (saved_) {
      const int64_t credit = saved - *saved_;
      const int64_t owed = std::max(run, run_) - paid_;
      const bool on = j.value("isplay", false);
      if (credit > 0) {
        if (credit == owed) {
          paid_ += credit;
        } else if (!explained(credit, j)) {
          return fail("the store gained " + std::to_string(credit) + " coins; the run owed " + std::to_string(owed));
        }
      } else if (credit < 0 && on) {
        return fail("the store lost " + std::to_string(-credit) + " coins during a run");
      }
      if (run < run_) {
        // The run's coins were cleared: it is over, and must have been paid in full.
        if (paid_ != run_) return fail("a run of " + std::to_string(run_) + " coins banked " + std::to_string(paid_));
        if (run_ > 0) ++runs_banked_;
        coins_banked_ += paid_;
        paid_ = 0;
      }
    }
    saved_ = saved;
    run_ = run;
    return std::nullopt;
  }

  static bool explained(int64_t credit, const json& j) {
    const json& panels = j.value("panels", json::array());
    const auto shown = [&](const char* p) { return std::find(panels.begin(), panels.end(), p) != panels.end(); };
    for (int prize : kBoxPrizes) {
      if (credit == prize && shown("panelbox")) return true;
    }
    for (int pack : kCoinPacks) {
      if (credit == pack) return true;
    }
    return false;
  }

 public:
  // A new start of the game: the store it finds (once its level is up) must hold the coins the
  // last one owed.
  void restarted() { restarted_ = saved_.has_value(); }

 private:
  std::optional<std::string> after_restart(const json& first) {
    const int64_t owed = run_ - paid_;
    const int64_t found = first.at("stock").at("coins").get<int64_t>();
    if (found != *saved_ + owed)
      return fail("the game quit owing " + std::to_string(owed) + " coins on " + std::to_string(*saved_) +
                  "; the next start found " + std::to_string(found));
    if (run_ > 0) ++runs_banked_;
    coins_banked_ += paid_ + owed;
    saved_ = found;
    run_ = 0;
    paid_ = 0;
    return std::nullopt;
  }

 private:
  struct Spell {
    double seconds = 0;  // running with the flag off
    bool restart = false;
    double two = 0;  // two routines at once
  };
  uint64_t seed_;
  bool restarted_ = false;
  std::string where_;
  int segment_ = -1;
  double time_ = 0;
  bool was_on_ = false;
  double last_z_ = 0, stand_ = 0, largest_stand_ = 0;
  bool flown_ = false;  // the frame before was flown or ridden
  double largest_back_ = 0;
  int64_t shifts_ = 0;
  std::map<std::string, Spell> off_;
  std::optional<int64_t> saved_;
  int64_t run_ = 0, paid_ = 0, coins_banked_ = 0;
  int runs_banked_ = 0;
};

// Runs one start of the game for at most `frames` frames.
Segment play(const testing_support::TempDir& dir, uint64_t seed, int index, int64_t frames) {
  Segment s;
  const std::string tag = std::to_string(index + 1);
  s.trace = dir.str() + "/trace" + tag + ".jsonl";
  const std::string events = dir.str() + "/events" + tag + ".txt";
  std::ofstream(events) << restless_player(seed * 1000 + static_cast<uint64_t>(index), frames);
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("XDG_STATE_HOME", (dir.str() + "/state").c_str(), 1);
    const std::string sd = std::to_string(seed * 1000 + static_cast<uint64_t>(index)), n = std::to_string(frames),
                      data = dir.str() + "/data";
    if (!freopen("/dev/null", "w", stdout) || !freopen((dir.str() + "/log" + tag + ".txt").c_str(), "w", stderr))
      _exit(126);
    execl(reliability::quillo().c_str(), "quillo", "--headless", "--autoplay", "--frames", n.c_str(), "--seed",
          sd.c_str(), "--data-dir", data.c_str(), "--events", events.c_str(), "--trace", s.trace.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  const auto start = std::chrono::steady_clock::now();
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    const long kb = rss_kb(pid);
    if (kb > 0)
      s.memory.emplace_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), kb);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0)) s.frames = -1;
  return s;
}

TEST(Soak, RestlessPlayHoldsEveryFrame) {
  if (!fs::exists(reliability::quillo())) GTEST_SKIP() << "no quillo executable beside the test";
  double seconds = 180;
  uint64_t seed = 1;
  if (const char* s = std::getenv("QUILLO_SOAK_SECONDS")) seconds = std::atof(s);
  if (const char* s = std::getenv("QUILLO_SOAK_SEED")) seed = std::strtoull(s, nullptr, 10);
  const int64_t frames = std::llround(seconds * 60);
  testing_support::TempDir dir;
  // Kept whether the soak passes or not.
  struct Keep {
    const testing_support::TempDir& dir;
    ~Keep() {
      const char* keep = std::getenv("QUILLO_SOAK_KEEP");
      if (!keep) return;
      fs::create_directories(keep);
      for (const auto& e : fs::directory_iterator(dir.path())) {
        if (e.is_regular_file())
          fs::copy_file(e.path(), fs::path(keep) / e.path().filename(), fs::copy_options::overwrite_existing);
      }
    }
  } keep{dir};
  Checker check(seed);
  std::vector<Segment> segments;
  int64_t played = 0;
  // A start that quits within a few seconds again and again would never get anywhere.
  while (played < frames && segments.size() < 400) {
    const int index = static_cast<int>(segments.size());
    Segment s = play(dir, seed, index, frames - played);
    ASSERT_GE(s.frames, 0) << "seed " << seed << " start " << index + 1 << ": the game did not finish";
    std::ifstream in(s.trace);
    bool first = true;
    for (std::string line; std::getline(in, line); ++s.frames) {
      const json j = json::parse(line);
      if (first && index > 0) check.restarted();
      first = false;
      const auto e = check.next(j, index);
      ASSERT_FALSE(e) << *e;
    }
    ASSERT_GT(s.frames, 0) << "seed " << seed << " start " << index + 1 << ": no trace";
    played += s.frames;
    segments.push_back(std::move(s));
  }
  EXPECT_EQ(played, frames) << "seed " << seed;
  std::printf(
      "seed %llu: %lld frames in %zu starts, %d runs banked (%lld coins), longest stand %.3f s, largest step back %.3f "
      "(flown or ridden)\n",
      static_cast<unsigned long long>(seed), static_cast<long long>(played), segments.size(), check.runs_banked(),
      static_cast<long long>(check.coins_banked()), check.largest_stand(), check.largest_back());

#if !defined(__SANITIZE_ADDRESS__)
  // Steady play holds its memory: the end of the longest start against a third of the way into it
  // (minute 10 of 30 when nothing quits).
  const Segment& longest = *std::max_element(segments.begin(), segments.end(),
                                             [](const Segment& a, const Segment& b) { return a.frames < b.frames; });
  ASSERT_GT(longest.memory.size(), 6u);
  const double third = longest.memory.back().first / 3;
  long at_third = longest.memory.front().second;
  for (const auto& [t, kb] : longest.memory) {
    if (t <= third) at_third = kb;
  }
  const long at_end = longest.memory.back().second;
  std::printf(
      "seed %llu: longest start %lld frames (%.1f min of game), memory %ld kB a third of the way, %ld kB at the end\n",
      static_cast<unsigned long long>(seed), static_cast<long long>(longest.frames), longest.frames / 3600.0, at_third,
      at_end);
  EXPECT_LE(at_end, at_third * 105 / 100) << "seed " << seed;
#endif
}

}  // namespace
