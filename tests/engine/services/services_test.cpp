// The local online services: house ads (loading, no fill, the pause under a full-screen ad, the
// rewarded countdown), the sandbox store's dialog, remote configuration against a server the
// test starts, reminders, the connectivity probe and the log's quoting of outside text.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/services/analytics.h"
#include "engine/services/clock.h"
#include "engine/services/house_ads.h"
#include "engine/services/log_text.h"
#include "engine/services/notifications.h"
#include "engine/services/remote_config.h"
#include "engine/services/sandbox_store.h"
#include "engine/services/services.h"
#include "engine/services/web.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "tests/support/http_server.h"
#include "tests/support/support.h"

namespace {

using namespace engine;

// The UI system is there because the ads and the store dialog are closed or confirmed through
// named buttons. svc points at a system added to the fixture's engine, so it must not be used once
// fx is gone.
struct ServicesTest : ::testing::Test {
  testing_support::EngineFixture fx;
  Services* svc = nullptr;
  void SetUp() override {
    fx.engine->add_system<UISystem>();
    svc = &fx.engine->add_system<Services>();
  }
  // Installs house ads with the given settings and returns that instance. Call it before creating
  // ads, since they are made by the object it returns.
  HouseAds& house(HouseAds::Config c = {}) {
    svc->use_house_ads(c);
    return *svc->house_ads();
  }
  void seconds(double s) { fx.seconds(s); }
};

// The handlers set up by counted() hold a reference to this struct, so declare it before the ad:
// locals are destroyed in reverse order, and the counts then outlive the handlers.
struct Counts {
  int loaded = 0, failed = 0, opened = 0, closed = 0, rewards = 0;
};

std::unique_ptr<Ad> counted(HouseAds& ads, AdKind kind, Counts& n) {
  std::unique_ptr<Ad> ad = ads.create(kind, "unit");
  ad->events.loaded = [&n] { ++n.loaded; };
  ad->events.failed_to_load = [&n](const std::string&) { ++n.failed; };
  ad->events.opened = [&n] { ++n.opened; };
  ad->events.closed = [&n] { ++n.closed; };
  ad->events.earned_reward = [&n](const AdReward&) { ++n.rewards; };
  return ad;
}

TEST_F(ServicesTest, HouseAdsInitialiseAndLoadAfterTheirDelays) {
  HouseAds::Config c;
  c.init_delay = 0.5;
  c.load_delay = 1.0;
  HouseAds& ads = house(c);
  bool ready = false;
  ads.initialize([&] { ready = true; });
  // The two waits straddle the 0.5 second delay, at 0.4 and 0.6, so the check does not depend on
  // the exact frame on which it ends.
  seconds(0.4);
  EXPECT_FALSE(ready);
  seconds(0.2);
  EXPECT_TRUE(ready);
  Counts n;
  auto ad = counted(ads, AdKind::interstitial, n);
  ad->load();
  // The load delay runs from load(), not from initialisation: 0.9 is short of one second and 1.1
  // is past it.
  seconds(0.9);
  EXPECT_FALSE(ad->is_loaded());
  seconds(0.2);
  EXPECT_TRUE(ad->is_loaded());
  EXPECT_EQ(n.loaded, 1);
}

TEST_F(ServicesTest, NoFillFailsTheLoadOfThatKindOnly) {
  HouseAds::Config c;
  c.load_delay = 0;
  c.no_fill_rewarded = true;
  HouseAds& ads = house(c);
  Counts video, full;
  auto v = counted(ads, AdKind::rewarded, video);
  auto f = counted(ads, AdKind::interstitial, full);
  v->load();
  f->load();
  // Even with a load delay of 0 the tests let some frames run before they look at the result or
  // show the ad.
  seconds(0.1);
  EXPECT_EQ(video.failed, 1);
  EXPECT_FALSE(v->is_loaded());
  // Showing an ad whose load failed must leave the screen free, with no full-screen ad up.
  v->show();
  EXPECT_FALSE(ads.full_screen_showing());
  EXPECT_TRUE(f->is_loaded());
}

TEST_F(ServicesTest, AnInterstitialPausesTheGameUntilItsCloseButton) {
  HouseAds::Config c;
  c.load_delay = 0;
  HouseAds& ads = house(c);
  Counts n;
  auto ad = counted(ads, AdKind::interstitial, n);
  ad->load();
  seconds(0.1);
  // 0.8 differs both from the pause value 0 and from the 1.0 set later. The scale after closing
  // therefore tells whether the latest request won or the one from before the ad was put back.
  time::set_scale(0.8f);
  ad->show();
  EXPECT_TRUE(ads.full_screen_showing());
  EXPECT_EQ(time::scale(), 0.0f);
  // Whatever the game sets meanwhile is held back until the ad closes.
  time::set_scale(1.0f);
  seconds(0.1);
  EXPECT_EQ(time::scale(), 0.0f);
  EXPECT_FALSE(ad->is_loaded()) << "one show per load";
  ASSERT_TRUE(click_button("AdClose"));
  EXPECT_FALSE(ads.full_screen_showing());
  EXPECT_EQ(time::scale(), 1.0f);
  EXPECT_EQ(n.opened, 1);
  EXPECT_EQ(n.closed, 1);
  // The close button goes away with the ad, so a second press finds nothing and closed stays at
  // one.
  EXPECT_FALSE(click_button("AdClose"));
}

TEST_F(ServicesTest, ARewardedVideoRewardsOnceAtTheEndOfItsCountdown) {
  HouseAds::Config c;
  c.load_delay = 0;
  c.reward_seconds = 2;
  HouseAds& ads = house(c);
  Counts n;
  auto ad = counted(ads, AdKind::rewarded, n);
  ad->load();
  seconds(0.1);
  ad->show();
  // The checks sit on both sides of the 2 second countdown, at 1.9 and 2.1. The further 3 seconds
  // show that an ad left open does not pay again.
  seconds(1.9);
  EXPECT_EQ(n.rewards, 0);
  EXPECT_GT(ads.seconds_left(), 0);
  seconds(0.2);
  EXPECT_EQ(n.rewards, 1);
  seconds(3);
  EXPECT_EQ(n.rewards, 1);
  ASSERT_TRUE(click_button("AdClose"));
  EXPECT_EQ(n.closed, 1);
}

TEST_F(ServicesTest, ARewardedVideoClosedEarlyGivesNoReward) {
  HouseAds::Config c;
  c.load_delay = 0;
  HouseAds& ads = house(c);
  Counts n;
  auto ad = counted(ads, AdKind::rewarded, n);
  ad->load();
  seconds(0.1);
  ad->show();
  seconds(1);
  ASSERT_TRUE(click_button("AdClose"));
  // Time runs on after the close because a countdown still alive without its ad could pay out
  // here.
  seconds(6);
  EXPECT_EQ(n.rewards, 0);
  EXPECT_EQ(n.closed, 1);
}

TEST_F(ServicesTest, AClosedHandlerMayReplaceTheAdThatCalledIt) {
  HouseAds::Config c;
  c.load_delay = 0;
  HouseAds& ads = house(c);
  std::unique_ptr<Ad> ad = ads.create(AdKind::interstitial, "unit");
  int replaced = 0;
  // Assigning to ad destroys the old ad, and with it the events.closed handler that is still
  // running. The caller has to keep the running handler alive outside the ad, because ++replaced
  // still reads its captures, and must not touch the old ad once the handler returns.
  ad->events.closed = [&] {
    ad = ads.create(AdKind::interstitial, "unit");
    ++replaced;
  };
  ad->load();
  seconds(0.1);
  ad->show();
  ASSERT_TRUE(click_button("AdClose"));
  EXPECT_EQ(replaced, 1);
  EXPECT_FALSE(ads.full_screen_showing());
}

TEST_F(ServicesTest, TheBannerShowsOnlyOnceLoadedAndAskedFor) {
  HouseAds::Config c;
  c.load_delay = 0.5;
  HouseAds& ads = house(c);
  auto banner = ads.create(AdKind::banner, "unit");
  banner->load();
  // Asking before the load has finished is remembered: the banner appears after the 0.5 second
  // delay with no second show(). Its height reads 0 whenever it is not showing, both before the
  // load and after hide().
  banner->show();
  EXPECT_FALSE(banner->showing());
  EXPECT_EQ(ads.banner_height_pixels(), 0);
  seconds(0.6);
  EXPECT_TRUE(banner->showing());
  EXPECT_GT(ads.banner_height_pixels(), 0);
  banner->hide();
  EXPECT_FALSE(banner->showing());
  EXPECT_EQ(ads.banner_height_pixels(), 0);
}

// --- sandbox store ----------------------------------------------------------------------------

struct Heard : StoreListener {
  // Stays null until the store reports success, so the tests also use it to tell whether
  // initialisation was answered.
  StoreController* controller = nullptr;
  std::vector<std::string> bought, failed;
  bool init_failed = false;
  // What process_purchase returns. With complete the purchase is finished; with pending it stays
  // open and is delivered again at the next initialize().
  ProcessResult answer = ProcessResult::complete;
  void on_initialized(StoreController& c, StoreExtensions&) override { controller = &c; }
  void on_initialize_failed(InitializationFailure) override { init_failed = true; }
  ProcessResult process_purchase(const Product& p) override {
    bought.push_back(p.id);
    return answer;
  }
  void on_purchase_failed(const Product& p, PurchaseFailure why) override {
    // Joins product and reason into one string, such as "pack:UserCancelled", so a single
    // comparison checks both.
    failed.push_back(p.id + ":" + to_string(why));
  }
};

TEST_F(ServicesTest, SandboxPurchaseIsDeliveredOnceWhenConfirmed) {
  Heard l;
  svc->purchases().initialize({{"pack"}}, &l);
  EXPECT_EQ(l.controller, nullptr) << "a store answers later";
  seconds(0.05);
  ASSERT_NE(l.controller, nullptr);
  // product() returns a pointer, which can be dereferenced here because "pack" was in the list
  // given to initialize(). The call only opens the dialog; the purchase reaches the listener on
  // confirmation.
  l.controller->initiate_purchase(*l.controller->product("pack"));
  EXPECT_TRUE(svc->sandbox_store()->dialog_open());
  ASSERT_TRUE(click_button("StoreConfirm"));
  EXPECT_FALSE(click_button("StoreConfirm")) << "the dialog is gone after the first tap";
  EXPECT_EQ(l.bought, std::vector<std::string>{"pack"});
}

TEST_F(ServicesTest, SandboxCancelReportsTheUserCancelled) {
  Heard l;
  svc->purchases().initialize({{"pack"}}, &l);
  seconds(0.05);
  l.controller->initiate_purchase(*l.controller->product("pack"));
  ASSERT_TRUE(click_button("StoreCancel"));
  EXPECT_TRUE(l.bought.empty());
  EXPECT_EQ(l.failed, std::vector<std::string>{"pack:UserCancelled"});
}

TEST_F(ServicesTest, SandboxRedeliversWhatTheListenerLeftPending) {
  Heard l;
  l.answer = ProcessResult::pending;
  svc->purchases().initialize({{"pack"}}, &l);
  seconds(0.05);
  l.controller->initiate_purchase(*l.controller->product("pack"));
  svc->sandbox_store()->confirm();
  l.answer = ProcessResult::complete;
  // The first delivery was answered with pending, so initialising again delivers the same purchase
  // a second time, making two. This time the answer is complete, and the third initialize() leaves
  // the count at two.
  svc->purchases().initialize({{"pack"}}, &l);
  seconds(0.05);
  EXPECT_EQ(l.bought.size(), 2u);
  svc->purchases().initialize({{"pack"}}, &l);
  seconds(0.05);
  EXPECT_EQ(l.bought.size(), 2u) << "completed: not delivered again";
}

TEST_F(ServicesTest, SandboxCanFailToInitialise) {
  // Set before initialize() so that the store reports failure. The listener then hears only
  // on_initialize_failed, and its controller stays null.
  svc->sandbox_store()->fail_init = true;
  Heard l;
  svc->purchases().initialize({{"pack"}}, &l);
  seconds(0.05);
  EXPECT_TRUE(l.init_failed);
  EXPECT_EQ(l.controller, nullptr);
}

// --- remote configuration -------------------------------------------------------------------

struct Fetch {
  // Starts at a value that none of the tests expects, so a callback that never ran fails the
  // comparison even where done is not checked.
  TaskEnd end = TaskEnd::cancelled;
  bool done = false;
};

TEST_F(ServicesTest, RemoteConfigFetchesFromTheServerOffTheMainThread) {
  testing_support::LocalHttpServer server;
  server.answer(200, R"({"TimeShowAds": 120, "name": "x"})");
  HttpRemoteConfig rc(*svc, server.url());
  Fetch f;
  rc.fetch(0, [&](TaskEnd e) { f = {e, true}; });
  EXPECT_FALSE(f.done) << "the answer comes on a later frame";
  // Waits for the background request and lets its callback run on this thread. Until it returns, f
  // still holds its starting values.
  ASSERT_TRUE(svc->settle());
  ASSERT_TRUE(f.done);
  EXPECT_EQ(f.end, TaskEnd::completed);
  EXPECT_EQ(rc.info().status, LastFetchStatus::success);
  EXPECT_EQ(rc.get("TimeShowAds").source, ValueSource::static_value) << "not active before activation";
  // Fetched values are held apart until activation; only then does get() return the 120 from the
  // server. Neither step sends another request, so the server counts one.
  rc.activate(nullptr);
  EXPECT_EQ(rc.get("TimeShowAds").long_value(), 120);
  EXPECT_EQ(server.requests(), 1);
}

TEST_F(ServicesTest, RemoteConfigFailures) {
  struct Case {
    const char* name;
    int status;
    const char* body;
  } cases[] = {
      {"malformed", 200, "{\"TimeShowAds\": 12"}, {"not an object", 200, "[1, 2]"}, {"server error", 500, "{}"}};
  for (const Case& c : cases) {
    // Each case gets its own server and its own config object, so no status is carried over from
    // the case before. The 500 reply has a valid JSON object as its body, which means that failure
    // must come from the status code alone.
    testing_support::LocalHttpServer server;
    server.answer(c.status, c.body);
    HttpRemoteConfig rc(*svc, server.url());
    Fetch f;
    rc.fetch(0, [&](TaskEnd e) { f = {e, true}; });
    ASSERT_TRUE(svc->settle()) << c.name;
    EXPECT_EQ(f.end, TaskEnd::faulted) << c.name;
    EXPECT_EQ(rc.info().status, LastFetchStatus::failure) << c.name;
    EXPECT_EQ(rc.info().failure, FetchFailureReason::error) << c.name;
  }
}

TEST_F(ServicesTest, RemoteConfigWithNoServerFails) {
  int port;
  {
    // This server exists only to obtain a port number. It is destroyed at the closing brace,
    // before the fetch, so that nothing is listening there.
    testing_support::LocalHttpServer gone;
    port = gone.port();
  }
  HttpRemoteConfig rc(*svc, "http://127.0.0.1:" + std::to_string(port) + "/c.json");
  Fetch f;
  rc.fetch(0, [&](TaskEnd e) { f = {e, true}; });
  ASSERT_TRUE(svc->settle());
  EXPECT_EQ(f.end, TaskEnd::faulted);
}

TEST_F(ServicesTest, RemoteConfigDefaultsStandInForMissingValues) {
  // No fetch is made in this test, so the address is never contacted and the values can come only
  // from the defaults. A key with neither a value nor a default reads as 0.
  HttpRemoteConfig rc(*svc, "http://127.0.0.1:1/none");
  rc.set_defaults({{"config_test_int", 1}}, nullptr);
  EXPECT_EQ(rc.get("config_test_int").source, ValueSource::default_value);
  EXPECT_EQ(rc.get("config_test_int").long_value(), 1);
  EXPECT_EQ(rc.get("absent").long_value(), 0);
}

// A string counts only if all of it is a number, so "4x" gives 0 and not 4. Fractions are cut
// toward zero, 2.9 to 2, and values outside the 64-bit range give 0, since converting them
// directly would be undefined.
TEST(ConfigValue, ReadsALongAsTheServiceDoes) {
  struct {
    nlohmann::json raw;
    int64_t want;
  } cases[] = {{120, 120}, {"45", 45}, {"4x", 0}, {true, 1}, {nullptr, 0}, {2.9, 2}, {1e30, 0}, {-1e30, 0}};
  // The extra parentheses keep the comma inside the braces from being read as a separator between
  // macro arguments.
  for (auto& c : cases) EXPECT_EQ((ConfigValue{ValueSource::remote_value, c.raw}.long_value()), c.want) << c.raw;
}

// --- reminders, probe, the log ----------------------------------------------------------------

TEST_F(ServicesTest, RemindersUnderTestAreLoggedWithTheirTime) {
  auto clock = std::make_unique<ManualClock>();
  // Read before the clock is moved into the service, because the local pointer is empty
  // afterwards.
  const Clock::time_point now = clock->now();
  svc->set_clock(std::move(clock));
  Notifications& n = svc->notifications();
  EXPECT_EQ(n.backend(), Notifications::Backend::log);
  Notification r{"Title", "Text", now + std::chrono::hours(4), "s", "l"};
  EXPECT_FALSE(n.send(r, "nowhere")) << "no such channel";
  n.register_channel({"c", "C", Importance::high, "d"});
  // Cleared so that the log check below can match only what the accepted send writes. The refused
  // send leaves no entry in sent() either, which is why one is expected there.
  log::clear_recent();
  EXPECT_TRUE(n.send(r, "c"));
  ASSERT_EQ(n.sent().size(), 1u);
  EXPECT_TRUE(log::recent_contains("reminder for"));
}

TEST_F(ServicesTest, TheProbeAnswersWithTheReachabilityOnTheMainThread) {
  testing_support::LocalHttpServer server;
  server.answer(204, "");
  Web web(*svc, server.url("/probe"));
  // The server gives the same 204 both times, so the differing answers come from the reachability
  // set here. Two requests in total show that the probe still goes out when reachability is off.
  for (bool online : {true, false}) {
    web.set_reachability(online);
    // -1 marks a callback that has not run, which keeps it apart from 0, the answer for offline.
    int answer = -1;
    web.probe([&](bool on) { answer = on; });
    EXPECT_EQ(answer, -1);
    ASSERT_TRUE(svc->settle());
    EXPECT_EQ(answer, online ? 1 : 0);
  }
  EXPECT_EQ(server.requests(), 2);
}

TEST_F(ServicesTest, OnlyWebAddressesReachTheOpener) {
  Web& web = svc->web();
  std::vector<std::string> opened;
  // Stands in for the real opener, so no browser starts, and records what gets through. It always
  // reports success, so a false from open() means the address was refused before reaching it.
  web.set_opener([&](const std::string& u) {
    opened.push_back(u);
    return true;
  });
  EXPECT_TRUE(web.open("https://games.quillo.example/a"));
  EXPECT_FALSE(web.open("file:///etc/passwd"));
  // An https start is not enough: the rest of the string is checked as well.
  EXPECT_FALSE(web.open("https://x.example/a; rm -rf ~"));
  EXPECT_EQ(opened, std::vector<std::string>{"https://games.quillo.example/a"});
}

TEST(LogText, OutsideTextCannotBreakOrFakeALine) {
  EXPECT_EQ(log_quoted("ok"), "\"ok\"");
  // The newline becomes the four characters \x0a, which keeps the entry on one line, while the
  // quote and the backslash each gain a backslash in front.
  EXPECT_EQ(log_quoted("a\nb\"c\\"), "\"a\\x0ab\\\"c\\\\\"");
  // The third argument picks the quote character, and that is the one escaped inside the text.
  EXPECT_EQ(log_quoted("it's", 200, '\''), "'it\\'s'");
  // The dots stand outside the closing quote, so a shortened text differs from one that really
  // ends in dots.
  EXPECT_EQ(log_quoted(std::string(300, 'x'), 10), "\"xxxxxxxxxx\"...");
}

TEST(Analytics, EventsAreOneJsonLineEach) {
  testing_support::TempDir dir;
  Analytics a((dir.path() / "a.jsonl").string());
  // The value holds a real newline. JSON writes it as a backslash and an n, so the event still
  // takes a single line of the file.
  a.log_event("login", {{"who", "line\nbreak"}});
  ASSERT_EQ(a.events().size(), 1u);
  EXPECT_EQ(a.events()[0].find('\n'), std::string::npos);
  EXPECT_NE(a.events()[0].find("\"event\":\"login\""), std::string::npos);
}

}  // namespace
