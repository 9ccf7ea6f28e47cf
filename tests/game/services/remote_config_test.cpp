// The ad interval from remote configuration, fetched from a server the test starts: a valid
// value is stored, a missing key stores 0, and a malformed answer, a server that is not there
// or a value that is no whole number of seconds keeps the last one.
#include "game/services/FirebaseControl.h"
#include "tests/game/services/services_fixture.h"

namespace services_test {
namespace {

struct RemoteInterval : ServicesFixture {
  bool with_screens() const override { return false; }
  void seed_store() override { engine::store().set_int("TimeShowAds", 77); }
  // Fetches again with the server answering `body` (status 200); the stored interval after.
  int fetch(const std::string& body, int status = 200) {
    server.answer(status, body);
    game::FirebaseControl::instance->FetchDataAsync();
    EXPECT_TRUE(svc->settle());
    return store().get_int("TimeShowAds");
  }
};

TEST_F(RemoteInterval, AValueIsStoredAndAMissingKeyStoresZero) {
  EXPECT_EQ(fetch(R"({"TimeShowAds": 120})"), 120);
  EXPECT_TRUE(seen("-----------Time Show Ads = 120"));
  EXPECT_EQ(fetch(R"({"TimeShowAds": "45"})"), 45);
  EXPECT_EQ(fetch(R"({"other": 1})"), 0);
}

TEST_F(RemoteInterval, FailuresKeepTheLastValue) {
  ASSERT_EQ(fetch(R"({"TimeShowAds": 120})"), 120);
  EXPECT_EQ(fetch(R"({"TimeShowAds": 12)"), 120);
  // A number too large for a double is the JSON reader's range error, not a syntax error: it
  // must end as a failed fetch too, not as an exception on the worker thread.
  EXPECT_EQ(fetch(R"({"TimeShowAds": 1e400})"), 120);
  EXPECT_TRUE(seen("Fetch encountered an error."));
  EXPECT_EQ(fetch("{}", 503), 120);
}

TEST_F(RemoteInterval, NoServerKeepsTheLastValue) {
  ASSERT_EQ(fetch(R"({"TimeShowAds": 30})"), 30);
  int port;
  {
    testing_support::LocalHttpServer gone;
    port = gone.port();
  }
  svc->set_remote_config(
      std::make_unique<engine::HttpRemoteConfig>(*svc, "http://127.0.0.1:" + std::to_string(port) + "/c.json"));
  game::FirebaseControl::instance->FetchDataAsync();
  ASSERT_TRUE(svc->settle());
  EXPECT_EQ(store().get_int("TimeShowAds"), 30);
  EXPECT_TRUE(seen("Fetch failed for unknown reason"));
}

TEST_F(RemoteInterval, ValuesThatAreNoWholeSecondsAreLoggedAndIgnored) {
  ASSERT_EQ(fetch(R"({"TimeShowAds": 60})"), 60);
  for (const char* v : {"-5", "2147483648", "1.5", "\"12a\"", "\"-3\"", "true", "null", "[1]", "\"\\n9\""}) {
    engine::log::clear_recent();
    EXPECT_EQ(fetch(std::string(R"({"TimeShowAds": )") + v + "}"), 60) << v;
    EXPECT_TRUE(seen("is not a whole number of seconds")) << v;
  }
  EXPECT_EQ(fetch(R"({"TimeShowAds": 2147483647})"), 2147483647);
  EXPECT_EQ(fetch(R"({"TimeShowAds": 0})"), 0);
}

TEST_F(RemoteInterval, OutsideTextReachesTheLogEscaped) {
  fetch(R"({"TimeShowAds": "1\n[info] fake line"})");
  for (const std::string& line : engine::log::recent()) {
    EXPECT_EQ(line.find("\n[info] fake"), std::string::npos);
  }
  EXPECT_TRUE(seen("\\\\n[info] fake line") || seen("\\n[info] fake line"));
}

}  // namespace
}  // namespace services_test
