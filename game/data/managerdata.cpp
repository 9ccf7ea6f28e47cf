/*
 * Reads and writes the player's saved progress in the engine's key-value store. The public
 * accessors are thin: they name a key and pass through get_int, store_int or add_int, and the
 * writers end in commit. commit flushes to storage unless batch_depth says that a purchase or a
 * group of writes is under way, in which case the outermost one flushes at its end. awake fills in
 * missing keys and publishes the instance through manager, so it has to run before other code can
 * reach the data that way.
 */
#include "game/data/managerdata.h"

#include <climits>

#include "engine/core/engine.h"
#include "engine/store/store.h"
#include "game/data/preferences.h"

namespace game {

namespace {
engine::Store& db() { return engine::store(); }

// Purchases under way: their writes wait for one flush at the end. Always back to 0 when none
// is (a purchase cannot outlive its call), so no reset between games is needed.
int batch_depth = 0;

constexpr std::string_view kOtherKeys[] = {"key",
                                           "coin",
                                           "coinmuving",
                                           "van",
                                           "setting",
                                           "fly",
                                           "itemfly",
                                           "giay",
                                           "magnet",
                                           "x2",
                                           "selectedvan",
                                           "nowcharacter",
                                           "hd",
                                           "unopenedbox",
                                           "alowgetcoin",
                                           "TimeShowAds",
                                           "CountShowAds_Win",
                                           "CountShowAds_Shop",
                                           "DateCheckAds_Win",
                                           "DateCheckAds_Shop",
                                           "LoadPanelLinkStore",
                                           "Brakmor_LinkStore",
                                           "Dellquist_LinkStore"};
}  // namespace

// Looks in four places: the list above, the boards, the preferences and the characters. A new key
// has to be added to one of them to be recognised.
bool managerdata::is_known_key(std::string_view key) {
  for (auto k : kOtherKeys) {
    if (k == key) return true;
  }
  for (auto k : kBoards) {
    if (k == key) return true;
  }
  if (preferences::is_key(key)) return true;
  return character_index(key).has_value();
}

bool managerdata::is_text_key(std::string_view key) {
  return key == "selectedvan" || key == "nowcharacter" || key == "DateCheckAds_Win" || key == "DateCheckAds_Shop";
}

// The result is optional because 0 is a real index: nvchinh gives 0, nvgirl 1 and nv_amongus 15.
std::optional<int> managerdata::character_index(std::string_view key) {
  for (size_t i = 0; i < kCharacters.size(); ++i) {
    if (kCharacters[i] == key) return static_cast<int>(i);
  }
  return std::nullopt;
}

int managerdata::saturating_add(int a, int b) {
  // The sum is made in a wider type, since overflowing an int is undefined. INT_MAX plus 1
  // therefore comes back as INT_MAX.
  const long long sum = static_cast<long long>(a) + b;
  if (sum > INT_MAX) return INT_MAX;
  if (sum < INT_MIN) return INT_MIN;
  return static_cast<int>(sum);
}

int managerdata::get_int(const std::string& key) { return db().get_int(key, 0); }

// Inside a batch the values are already set in the store and only the flush waits, so later reads
// in the same batch see them.
void managerdata::commit() {
  if (batch_depth == 0) db().flush();
}

void managerdata::store_int(const std::string& key, int value) {
  db().set_int(key, value);
  commit();
}

// A missing key counts as 0, and a negative amount subtracts. Nothing stops the result at 0, so a
// caller that spends must check the balance first, as buy does.
void managerdata::add_int(const std::string& key, int amount) { store_int(key, saturating_add(get_int(key), amount)); }

// Writes only when the key is absent, which lets awake run at each launch without touching earned
// progress.
void managerdata::default_int(const std::string& key, int value) {
  if (!db().has_key(key)) store_int(key, value);
}

void managerdata::default_string(const std::string& key, const std::string& value) {
  if (!db().has_key(key)) {
    db().set_string(key, value);
    db().flush();
  }
}

void managerdata::awake() {
  for (const char* k : {"key", "coin", "coinmuving", "van"}) default_int(k, 0);
  default_int("setting", 1);
  default_int("fly", 0);
  manager = this;
  for (const char* k : {"itemfly", "giay", "magnet", "x2"}) default_int(k, 0);
  default_int("vanchinh", 1);
  default_int("vantron", 0);
  default_int("vancamap", 0);
  default_string("selectedvan", std::string(kDefaultBoard));
  // One character starts owned: nvgirl gets 1 and the other fifteen get 0. It is also the default
  // selection below, so a new player's chosen character is one they own.
  for (auto k : kCharacters) default_int(std::string(k), k == kDefaultCharacter ? 1 : 0);
  default_string("nowcharacter", std::string(kDefaultCharacter));
  for (const preferences::Range& r : preferences::kRanges) default_int(std::string(r.key), r.fallback);
  db().flush();
  // Comes after the defaults, so the volumes and text size are applied from a filled store.
  preferences::apply();
  // The best score is kept: creation changes no stored key (it used to be reset here, which
  // threw away the player's record at every launch and every return home).
}

int managerdata::Getcoin() { return get_int("coin"); }
// Takes the change, not the new total: with 300 coins stored, savecoin(50) leaves 350. The other
// savers built on add_int work the same way, while those built on store_int replace the value.
void managerdata::savecoin(int coin) { add_int("coin", coin); }
int managerdata::getkey() { return get_int("key"); }
void managerdata::savekey(int value) { add_int("key", value); }
int managerdata::getmuving() { return get_int("coinmuving"); }
void managerdata::savemuving(int maxmuving) {
  // Only a higher value is written: with 300 stored, 250 changes nothing and 320 replaces it.
  if (get_int("coinmuving") < maxmuving) store_int("coinmuving", maxmuving);
}
int managerdata::getvan() { return get_int("van"); }
void managerdata::savevan(int value) { add_int("van", value); }
int managerdata::GetFly() { return get_int("fly"); }
void managerdata::SaveFly(int value) { add_int("fly", value); }
int managerdata::getsetting() { return get_int("setting"); }
void managerdata::savesetting(int value) { store_int("setting", value); }
int managerdata::GetDataItemFly() { return get_int("itemfly"); }
void managerdata::SaveDataItemFly(int value) { add_int("itemfly", value); }
int managerdata::GetDataItemGiay() { return get_int("giay"); }
void managerdata::SaveDataItemGiay(int value) { add_int("giay", value); }
int managerdata::GetDataItemMagnet() { return get_int("magnet"); }
void managerdata::SaveDataItemMagnet(int value) { add_int("magnet", value); }
int managerdata::GetDataItemX2() { return get_int("x2"); }
void managerdata::SaveDataItemX2(int value) { add_int("x2", value); }

// Levels run from 0 to 5, so level 0 costs 500 and level 5 costs 100000. Any other level gives 0.
int managerdata::Getprice(int valuelv) {
  static constexpr int kPrices[] = {500, 1500, 3000, 10000, 30000, 100000};
  return valuelv >= 0 && valuelv < 6 ? kPrices[valuelv] : 0;
}

std::string managerdata::Getnowcharacter() { return db().get_string("nowcharacter"); }
void managerdata::Setnowcharacter(const std::string& value) {
  db().set_string("nowcharacter", value);
  commit();
}
std::string managerdata::Getvanuser() { return db().get_string("selectedvan"); }
void managerdata::Savevanuser(const std::string& value) {
  db().set_string("selectedvan", value);
  commit();
}
bool managerdata::buy(int price, const std::function<void()>& grant) {
  // A negative price is refused because subtracting it would add coins. A balance equal to the
  // price is enough: 500 coins buy something for 500 and leave 0.
  if (price < 0 || Getcoin() < price) return false;
  // Counting in a constructor and destructor lowers the depth even if grant throws.
  struct Batch {
    Batch() { ++batch_depth; }
    ~Batch() { --batch_depth; }
  };
  {
    const Batch batch;
    savecoin(-price);
    if (grant) grant();
  }
  // Must stay outside the block above: while the batch object lives the depth is at least 1 and
  // commit would skip the flush. Inside together the depth is still above 0 here, and the outer
  // call flushes instead.
  commit();
  return true;
}

void managerdata::together(const std::function<void()>& writes) {
  // A counter rather than a flag lets calls nest: a buy inside writes takes the depth from 1 to 2
  // and back to 1, and only the last commit, at 0, flushes.
  ++batch_depth;
  if (writes) writes();
  --batch_depth;
  commit();
}

int managerdata::Getvanchinh() { return get_int("vanchinh"); }
void managerdata::Savevanchinh(int value) { store_int("vanchinh", value); }
int managerdata::Getvantron() { return get_int("vantron"); }
void managerdata::Savevantron(int value) { store_int("vantron", value); }
int managerdata::Getvancamap() { return get_int("vancamap"); }
void managerdata::Savevancamap(int value) { store_int("vancamap", value); }

}  // namespace game
