// A headless run is a function of its seed and input: the services' background answers (the
// connectivity probe before a rewarded advert, the remote configuration) and their wall clock must
// not make two runs of the same command differ, or a soak's failure could not be replayed.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "engine/core/engine.h"
#include "engine/services/clock.h"
#include "engine/services/services.h"
#include "tests/reliability/run_quillo.h"
#include "tests/support/support.h"

namespace {

namespace fs = std::filesystem;

TEST(Lockstep, ASlowBackgroundAnswerArrivesAtTheNextFrame) {
  testing_support::EngineFixture fx;
  engine::Services& svc = fx.engine->add_system<engine::Services>();
  svc.set_lockstep(true);
  int answered_at = -1;
  int frame = 0;
  svc.run_in_background([&svc, &answered_at, &frame] {
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    svc.post([&answered_at, &frame] { answered_at = frame; });
  });
  for (frame = 1; frame <= 3; ++frame) fx.frames(1);
  EXPECT_EQ(answered_at, 1);
}

TEST(Lockstep, TheSteppedClockStartsOnAWholeSecondAndFollowsTheGame) {
  using namespace std::chrono;
  const system_clock::time_point start = system_clock::time_point(seconds(1'800'000'000)) + milliseconds(730);
  double t = 0;
  engine::SteppedClock clock(start, [&t] { return t; });
  EXPECT_EQ(clock.now(), system_clock::time_point(seconds(1'800'000'000)));
  t = 59.5;
  EXPECT_EQ(floor<seconds>(clock.now()), system_clock::time_point(seconds(1'800'000'059)));
}

// A restless player's first 40 s: a death, the revive offer, "not enough keys", a rewarded advert.
constexpr const char* kScript =
    "368 swipe up\n404 swipe right\n502 swipe left\n596 down 383 677\n597 up\n733 swipe right\n812 swipe down\n"
    "922 swipe down\n1020 down 527 474\n1021 up\n1149 down 320 650\n1150 up\n1242 swipe right\n1340 down 24 594\n"
    "1341 up\n1421 down 520 464\n1422 up\n1459 swipe right\n1508 down 459 879\n1509 up\n1648 swipe down\n"
    "1786 swipe right\n1830 down 495 791\n1831 up\n1978 down 267 31\n1979 up\n2116 down 439 53\n2117 up\n"
    "2175 down 410 522\n2176 up\n2317 swipe up\n2382 down 499 473\n2383 up\n2449 swipe right\n";

TEST(RepeatableRun, TheSameCommandPlaysTheSameGame) {
  if (!fs::exists(reliability::quillo())) GTEST_SKIP() << "no quillo executable beside the test";
  testing_support::TempDir dir;
  std::ofstream(dir.path() / "events.txt") << kScript;
  std::set<std::string> traces;
  bool advert_paused = false;
  for (int run = 0; run < 4; ++run) {
    const std::string d = dir.str() + "/run" + std::to_string(run);
    fs::create_directories(d);
    const reliability::Ran r = reliability::run_quillo(
        "--autoplay --seed 1 --frames 2700 --data-dir " + reliability::quoted(d + "/data") + " --events " +
            reliability::quoted(dir.str() + "/events.txt") + " --trace " + reliability::quoted(d + "/trace.jsonl"),
        d + "/state");
    ASSERT_EQ(r.code, 0) << r.out;
    std::ifstream in(d + "/trace.jsonl");
    std::stringstream all;
    all << in.rdbuf();
    traces.insert(all.str());
    std::ifstream log(d + "/state/quillo/quillo.log");
    for (std::string line; std::getline(log, line);)
      advert_paused = advert_paused || line.find("rewarded video house-rewarded-keys on screen") != std::string::npos;
  }
  EXPECT_TRUE(advert_paused) << "the script no longer reaches the rewarded advert; the test then checks less";
  EXPECT_EQ(traces.size(), 1u) << "four runs of one command made " << traces.size() << " different games";
}

}  // namespace
