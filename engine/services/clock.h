#pragma once
// The wall clock the services read: the ad pacing stores local times, reminders fire hours
// ahead. Tests put a clock of their own in its place and move it by hand.
#include <chrono>
#include <ctime>
#include <functional>

namespace engine {

class Clock {
 public:
  using time_point = std::chrono::system_clock::time_point;
  virtual ~Clock() = default;
  virtual time_point now() const = 0;
  // The local calendar time of `t` (the time zone of the machine).
  static std::tm local(time_point t);
};

class SystemClock : public Clock {
 public:
  time_point now() const override { return std::chrono::system_clock::now(); }
};

// Runs at the pace of a fixed-step game (headless runs, replays) from the whole second it started
// in: the same seed and input then meet the same advert pacing however fast the machine plays.
class SteppedClock : public Clock {
 public:
  SteppedClock(time_point start, std::function<double()> seconds_since_start)
      : start_(std::chrono::floor<std::chrono::seconds>(start)), seconds_(std::move(seconds_since_start)) {}
  time_point now() const override {
    return start_ + std::chrono::duration_cast<time_point::duration>(std::chrono::duration<double>(seconds_()));
  }

 private:
  time_point start_;
  std::function<double()> seconds_;
};

// Stands still until told to move.
class ManualClock : public Clock {
 public:
  explicit ManualClock(time_point start = time_point(std::chrono::seconds(1'800'000'000))) : now_(start) {}
  time_point now() const override { return now_; }
  void set(time_point t) { now_ = t; }
  void advance(std::chrono::seconds s) { now_ += s; }

 private:
  time_point now_;
};

}  // namespace engine
