// Saved progress: first-start defaults, what later starts keep, and the accessors' arithmetic.
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/engine.h"
#include "engine/store/store.h"
#include "game/class_state.h"
#include "game/data/managerdata.h"
#include "tests/support/support.h"

using namespace game;

namespace {

struct ManagerdataTest : ::testing::Test {
  // Members are destroyed in reverse order, so the directory outlives the engine whose store file
  // lies in it. It also lasts through several launches of one test, which is what lets saved
  // values carry over.
  testing_support::TempDir dir;
  std::unique_ptr<engine::Engine> eng;
  std::string path() const { return engine::Store::path_in(dir.str()); }
  // Imitates a new start of the program on the same save file: the engine and the class-level
  // values are new, and only the file is kept. A pointer from an earlier launch must not be used
  // afterwards.
  managerdata* launch() {
    // The old engine has to go first. Assigning the new one directly would construct it while the
    // old one still existed, and resetting the class-level values comes between the two.
    eng.reset();
    game::reset_class_state();
    eng = std::make_unique<engine::Engine>();
    eng->add_system<engine::Store>(path());
    return engine::GameObject::create("data")->add<managerdata>();
  }
  void TearDown() override {
    eng.reset();
    game::reset_class_state();
  }
};

TEST_F(ManagerdataTest, FirstStartWritesEveryDefault) {
  managerdata* m = launch();
  // The new component has registered itself as the shared instance by the time it is returned.
  EXPECT_EQ(managerdata::manager.get(), m);
  engine::Store& s = engine::store();
  struct Case {
    const char* key;
    int value;
  };
  for (Case c : {Case{"key", 0}, Case{"coin", 0}, Case{"coinmuving", 0}, Case{"van", 0}, Case{"setting", 1},
                 Case{"fly", 0}, Case{"itemfly", 0}, Case{"giay", 0}, Case{"magnet", 0}, Case{"x2", 0},
                 Case{"vanchinh", 1}, Case{"vantron", 0}, Case{"vancamap", 0}}) {
    EXPECT_TRUE(s.has_key(c.key)) << c.key;
    EXPECT_EQ(s.get_int(c.key), c.value) << c.key;
  }
  for (auto k : managerdata::kCharacters) {
    EXPECT_TRUE(s.has_key(std::string(k))) << k;
    // Exactly one character, nvgirl, starts out owned, and it is also the one selected below.
    EXPECT_EQ(s.get_int(std::string(k)), k == "nvgirl" ? 1 : 0) << k;
  }
  EXPECT_EQ(m->Getvanuser(), "vanchinh");
  EXPECT_EQ(m->Getnowcharacter(), "nvgirl");
  EXPECT_FALSE(s.has_key("hd"));  // written by the end of the first run, not here
}

TEST_F(ManagerdataTest, LaterStartsKeepEveryValueIncludingTheBestScore) {
  managerdata* m = launch();
  m->savecoin(1234);
  m->savekey(3);
  m->savemuving(5000);
  // 0 differs from the default of 1, so a later start that wrote its defaults again, or took 0 for
  // a missing value, would be noticed.
  m->savesetting(0);
  m->Setnowcharacter("nv_akane");
  m->SetCharacternv_akane(1);
  m->SaveDataItemMagnet(2);
  m = launch();
  EXPECT_EQ(m->Getcoin(), 1234);
  EXPECT_EQ(m->getkey(), 3);
  EXPECT_EQ(m->getmuving(), 5000);
  EXPECT_EQ(m->getsetting(), 0);
  EXPECT_EQ(m->Getnowcharacter(), "nv_akane");
  EXPECT_EQ(m->GetCharacternv_akane(), 1);
  EXPECT_EQ(m->GetDataItemMagnet(), 2);
}

TEST_F(ManagerdataTest, EveryWriteIsOnDiskAtOnce) {
  managerdata* m = launch();
  m->savecoin(50);
  m->Savevanuser("vantron");
  // Another reader of the same file sees it without any close or flush by the game.
  engine::Store other;
  // A second store reads the file itself, so the values can't come from the memory of the game's
  // own store, which is still open.
  ASSERT_TRUE(other.peek(path()));
  EXPECT_EQ(other.get_int("coin"), 50);
  EXPECT_EQ(other.get_string("selectedvan"), "vantron");
}

TEST_F(ManagerdataTest, APurchaseReachesTheDiskInOneFlush) {
  managerdata* m = launch();
  m->savecoin(500);
  // Opens a new store on each call to see the file as it is at that moment. The check inside is an
  // EXPECT because ASSERT can't be used in a function that returns a value.
  const auto on_disk = [&](const char* key) {
    engine::Store other;
    EXPECT_TRUE(other.peek(path()));
    return other.get_int(key);
  };
  // Refused: nothing written, nothing granted.
  for (int price : {501, -1}) {
    // 501 is one coin more than the balance. A price of -1 would pass a plain check against the
    // balance, and subtracting it would raise 500 to 501.
    bool granted = false;
    EXPECT_FALSE(m->buy(price, [&] { granted = true; })) << price;
    EXPECT_FALSE(granted) << price;
    EXPECT_EQ(m->Getcoin(), 500) << price;
  }
  // At the exact price: while the purchase is being written the file still holds the balance
  // before it and nothing bought; afterwards it holds both changes.
  EXPECT_TRUE(m->buy(500, [&] {
    // The grant runs inside buy, and what it writes is held back from the file until it returns.
    // The two reads below therefore still find the old balance and no character.
    m->SetCharacternvchinh(1);
    m->Setnowcharacter("nvchinh");
    EXPECT_EQ(on_disk("coin"), 500);
    EXPECT_EQ(on_disk("nvchinh"), 0);
  }));
  EXPECT_EQ(on_disk("coin"), 0);
  EXPECT_EQ(on_disk("nvchinh"), 1);
  engine::Store other;
  ASSERT_TRUE(other.peek(path()));
  EXPECT_EQ(other.get_string("nowcharacter"), "nvchinh");
  // Writes after the purchase are flushed one by one again.
  m->savekey(2);
  EXPECT_EQ(on_disk("key"), 2);
}

TEST_F(ManagerdataTest, BestScoreOnlyWhenStrictlyGreater) {
  managerdata* m = launch();
  struct Step {
    int offered, stored_after;
  };
  // From a stored 0, the offers 100 and 120 each raise the best, 80 is dropped, a second 120
  // leaves it alone, and 121 wins by a single point.
  for (Step s : {Step{100, 100}, Step{120, 120}, Step{80, 120}, Step{120, 120}, Step{121, 121}}) {
    m->savemuving(s.offered);
    EXPECT_EQ(m->getmuving(), s.stored_after) << "offered " << s.offered;
  }
}

TEST_F(ManagerdataTest, CountsAddSignedAmountsAndSaturate) {
  managerdata* m = launch();
  m->savecoin(1000);
  m->savecoin(-300);
  EXPECT_EQ(m->Getcoin(), 700);
  // The amount is added to the 700 already there, which would overflow an int, so the sum stops at
  // the maximum.
  m->savecoin(INT_MAX);
  EXPECT_EQ(m->Getcoin(), INT_MAX);
  // 0 plus INT_MIN still fits exactly; it is the further -5 that has to be held at the minimum.
  m->savekey(INT_MIN);
  m->savekey(-5);
  EXPECT_EQ(m->getkey(), INT_MIN);
}

TEST(ManagerdataPrice, PriceTable) {
  struct Case {
    int level, price;
  };
  // Only levels 0 to 5 have a price. Levels on either side, up to the largest int, give 0 instead
  // of reading past the table.
  for (Case c : {Case{-1, 0}, Case{0, 500}, Case{1, 1500}, Case{2, 3000}, Case{3, 10000}, Case{4, 30000},
                 Case{5, 100000}, Case{6, 0}, Case{INT_MAX, 0}}) {
    EXPECT_EQ(managerdata::Getprice(c.level), c.price) << c.level;
  }
}

TEST(ManagerdataKeys, KnownKeysForTheCommandLine) {
  for (const char* k :
       {"key", "coin", "coinmuving", "nv_amongus", "vancamap", "hd", "DateCheckAds_Shop", "unopenedbox"}) {
    EXPECT_TRUE(managerdata::is_known_key(k)) << k;
  }
  // The match is exact and case-sensitive: neither the longer "coins" nor "Key" passes for a known
  // key.
  for (const char* k : {"", "coins", "Key", "nv_unknown"}) EXPECT_FALSE(managerdata::is_known_key(k)) << k;
}

}  // namespace
