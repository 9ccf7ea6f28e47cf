// The ads controller: interstitial pacing on a clock moved by hand, the stored time's format,
// the rewarded video's keys, and what it answers before the service is up.
#include <chrono>

#include "engine/services/house_ads.h"
#include "game/services/ad_time.h"
#include "tests/game/services/services_fixture.h"

namespace services_test {
namespace {

// Calls the controller's two interstitial entry points directly, with no screens built. Elapsed
// time comes from clock->advance, so the tests can expect exact seconds, such as 119 in the log.
struct Pacing : ServicesFixture {
  bool with_screens() const override { return false; }
  enum Moment { win, shop };
  // Asks for the moment's interstitial; true when one came up (it is closed again at once).
  bool ask(Moment m) {
    if (m == win) {
      ads().ShowFullAdsWin();
    } else {
      ads().ShowFullAdsShop();
    }
    // The Show calls report nothing back here, so the result is read from what the house ads have
    // on screen.
    const bool up = svc->house_ads()->full_screen_showing();
    if (up) {
      // Left open, this advert would still count as showing at the next ask() and turn a refusal
      // into a false success.
      EXPECT_TRUE(click("AdClose"));
    }
    frames(1);  // the next one loads
    return up;
  }
};

TEST_F(Pacing, NoIntervalShowsAtEveryMoment) {
  // With an interval of 0, zero elapsed seconds is already enough. The clock is not advanced
  // between these six asks.
  store().set_int("TimeShowAds", 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(ask(win)) << i;
    EXPECT_TRUE(ask(shop)) << i;
  }
}

TEST_F(Pacing, TheFirstMomentShowsAndStoresItsTime) {
  store().set_int("TimeShowAds", 120);
  EXPECT_TRUE(ask(win));
  EXPECT_TRUE(seen("Show Full ads"));
  EXPECT_EQ(store().get_int("CountShowAds_Win"), 1);
  // The clock has not been advanced since the show, so formatting its present local time must give
  // the very text that was stored.
  EXPECT_EQ(store().get_string("DateCheckAds_Win"), game::ad_time::format(engine::Clock::local(clock->now())));
}

TEST_F(Pacing, An120SecondIntervalHoldsBackEarlierOnes) {
  store().set_int("TimeShowAds", 120);
  EXPECT_TRUE(ask(win));
  const std::string first = store().get_string("DateCheckAds_Win");
  // One second short of the interval. The further second below makes exactly 120, which shows, so
  // the limit itself counts as elapsed.
  clock->advance(std::chrono::seconds(119));
  // seen() looks through the recent log, so clearing it ties the next matches to the next ask
  // alone.
  engine::log::clear_recent();
  EXPECT_FALSE(ask(win));
  EXPECT_TRUE(seen("Second show ads: 119"));
  EXPECT_EQ(store().get_string("DateCheckAds_Win"), first) << "nothing shown, nothing stored";
  clock->advance(std::chrono::seconds(1));
  engine::log::clear_recent();
  EXPECT_TRUE(ask(win));
  EXPECT_TRUE(seen("Show Full ads win"));
  EXPECT_TRUE(seen("Second show ads: 120"));
  // This is 180 s after the first show but 60 s after the second, so the refusal proves that the
  // second show replaced the stored time.
  clock->advance(std::chrono::seconds(60));
  EXPECT_FALSE(ask(win)) << "counted from the last one shown";
}

// Win shows at 0 s and shop at 100 s, which a shared time would refuse because 100 is under 120.
// At 130 s win is due again, while shop has waited only 30 s.
TEST_F(Pacing, WinAndShopKeepTheirOwnTimes) {
  store().set_int("TimeShowAds", 120);
  EXPECT_TRUE(ask(win));
  clock->advance(std::chrono::seconds(100));
  EXPECT_TRUE(ask(shop)) << "the shop's first moment";
  clock->advance(std::chrono::seconds(30));
  EXPECT_TRUE(ask(win)) << "130 s after the last end-of-run one";
  EXPECT_FALSE(ask(shop)) << "30 s after the last shop one";
}

TEST_F(Pacing, CountOneWithNoStoredTimeShowsNothing) {
  // A count of 1 means the first moment is used up, so the ask can no longer show without looking
  // at the stored time.
  store().set_int("CountShowAds_Win", 1);
  store().set_string("DateCheckAds_Win", "");
  EXPECT_FALSE(ask(win));
  EXPECT_EQ(store().get_string("DateCheckAds_Win"), "");
}

TEST_F(Pacing, AnUnreadableStoredTimeShowsAndStoresNothing) {
  // Each text fails for its own reason: no date at all, month 13, 30 February, hour 13 on a
  // 12-hour clock, no AM or PM, and a marker that is neither.
  for (const char* bad : {"yesterday", "2026-13-01 10:00:00 AM", "2026-02-30 10:00:00 AM", "2026-01-01 13:00:00 PM",
                          "2026-01-01 10:00:00", "2026-01-01 10:00:00 XM"}) {
    store().set_int("CountShowAds_Win", 1);
    store().set_string("DateCheckAds_Win", bad);
    EXPECT_FALSE(ask(win)) << bad;
    EXPECT_EQ(store().get_string("DateCheckAds_Win"), bad);
    EXPECT_EQ(store().get_int("CountShowAds_Win"), 1);
  }
}

TEST_F(Pacing, ANotLoadedInterstitialStillStoresTheTime) {
  ads().interstitial.reset();
  // Called directly because no advert will come up to close. The count and time are written once
  // pacing lets the moment through, whether or not an advert appears; a moment held back by the
  // interval writes neither.
  ads().ShowFullAdsWin();
  EXPECT_TRUE(seen("Interstitial ad is not ready yet"));
  EXPECT_EQ(store().get_int("CountShowAds_Win"), 1);
  EXPECT_FALSE(store().get_string("DateCheckAds_Win").empty());
}

// The cases cover the turns of the 12-hour clock: hour 0 is written as 12 AM, 12 stays 12 PM and
// 23 becomes 11 PM. Year 987 shows the padding to four digits.
TEST(AdTime, TheStoredFormat) {
  struct {
    int y, mo, d, h, mi, s;
    const char* text;
  } cases[] = {{2026, 12, 24, 0, 5, 9, "2026-12-24 12:05:09 AM"},
               {2026, 12, 24, 12, 0, 0, "2026-12-24 12:00:00 PM"},
               {2027, 1, 2, 23, 59, 59, "2027-01-02 11:59:59 PM"},
               {987, 6, 7, 9, 8, 7, "0987-06-07 09:08:07 AM"}};
  for (auto& c : cases) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so December 2026 is stored as 126 and 11.
    t.tm_year = c.y - 1900;
    t.tm_mon = c.mo - 1;
    t.tm_mday = c.d;
    t.tm_hour = c.h;
    t.tm_min = c.mi;
    t.tm_sec = c.s;
    EXPECT_EQ(game::ad_time::format(t), c.text);
    const auto back = game::ad_time::parse(c.text);
    ASSERT_TRUE(back) << c.text;
    EXPECT_EQ(back->tm_hour, c.h) << c.text;
    EXPECT_EQ(game::ad_time::seconds_between(t, *back), 0);
  }
  // Across midnight and a leap day, whole seconds of wall clock.
  const auto a = game::ad_time::parse("2028-02-28 11:59:30 PM"), b = game::ad_time::parse("2028-03-01 12:00:30 AM");
  ASSERT_TRUE(a && b);
  // 30 s to midnight, the whole of 29 February 2028 (86400 s), then 30 s of 1 March.
  EXPECT_EQ(game::ad_time::seconds_between(*a, *b), 86400 + 60);
}

// --- rewarded video ------------------------------------------------------------------------------

struct Rewarded : ServicesFixture {
  bool with_screens() const override { return false; }
};

TEST_F(Rewarded, AWatchedVideoAddsExactlyThreeKeys) {
  // Starting at 5 rather than 0 tells adding three keys (8) from setting the count to three.
  store().set_int("key", 5);
  ASSERT_TRUE(ads().ADS_Video_GetIsloaded());
  ads().ShowRewardedAd();
  ASSERT_TRUE(svc->house_ads()->full_screen_showing());
  seconds(1);
  EXPECT_EQ(keys(), 5) << "not before the end";
  seconds(1.5);
  EXPECT_EQ(keys(), 8);
  // Neither more time after the reward nor closing the video may grant the keys again.
  seconds(2);
  EXPECT_EQ(keys(), 8);
  ASSERT_TRUE(click("AdClose"));
  EXPECT_EQ(keys(), 8);
  frames(1);
  EXPECT_TRUE(ads().ADS_Video_GetIsloaded()) << "a fresh one is loaded after it closes";
}

struct NotYetUp : ServicesFixture {
  bool with_screens() const override { return false; }
  engine::HouseAds::Config ads_config() const override {
    auto c = ServicesFixture::ads_config();
    // Puts initialisation beyond the end of the test; the rest of the fixture's settings stay as
    // they are.
    c.init_delay = 30;
    return c;
  }
};

TEST_F(NotYetUp, BeforeInitialisationTheVideoCountsAsLoadedButDoesNotShow) {
  EXPECT_EQ(ads().rewardedAd, nullptr);
  // True here although rewardedAd is null, so callers cannot take it as a promise that
  // ShowRewardedAd will show something.
  EXPECT_TRUE(ads().ADS_Video_GetIsloaded());
  ads().ShowRewardedAd();
  EXPECT_TRUE(seen("Not Create And Load RewardedAd"));
  EXPECT_FALSE(svc->house_ads()->full_screen_showing());
}

}  // namespace
}  // namespace services_test
