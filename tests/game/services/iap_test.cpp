// Coin packs through the sandbox store: each pack credits its coins once per purchase, product
// ids compare case-sensitively, an unknown one is completed without credit, and a purchase
// before the store is up or a cancelled one credits nothing.
#include "engine/services/sandbox_store.h"
#include "game/services/BuyADS.h"
#include "game/services/IAPManager.h"
#include "tests/game/services/services_fixture.h"

namespace services_test {
namespace {

using game::IAPManager;

struct Packs : ServicesFixture {
  // A balance above zero, so a pack that overwrote the coins instead of adding to them would be
  // noticed.
  void seed_store() override { engine::store().set_int("coin", 100); }
  int coins() { return store().get_int("coin"); }
  // The pack button, then the sandbox's Buy.
  void buy(void (game::BuyADS::*button)()) {
    (game::BuyADS::Instance.get()->*button)();
    // The coins are credited within this click; the tests read the balance straight afterwards
    // without running a frame. A failed ASSERT leaves only buy(), not the calling test.
    ASSERT_TRUE(click("StoreConfirm"));
  }
};

TEST_F(Packs, EachPackCreditsItsCoins) {
  ASSERT_TRUE(IAPManager::IsInitialized());
  struct {
    void (game::BuyADS::*button)();
    int coins;
    const char* line;
  } cases[] = {{&game::BuyADS::Buy_15k_coins, 15000, "Buy 15k Coins"},
               {&game::BuyADS::Buy_65k_coins, 65000, "Buy 65k Coins"},
               {&game::BuyADS::Buy_165k_coins, 165000, "Buy 165k Coins"},
               {&game::BuyADS::Buy_275k_coins, 275000, "Buy 275k Coins"},
               {&game::BuyADS::Buy_725k_coins, 725000, "Buy 725k Coins"},
               {&game::BuyADS::Buy_1600k_coins, 1600000, "Buy 1600k Coins"}};
  for (auto& c : cases) {
    // The balance carries over from pack to pack (100, 15100, 80100 and so on), so each credit is
    // measured as a difference.
    const int before = coins();
    buy(c.button);
    EXPECT_EQ(coins() - before, c.coins) << c.line;
    EXPECT_TRUE(seen(c.line));
  }
}

TEST_F(Packs, BuyingTwiceCreditsTwiceAndADoubleTapOnce) {
  buy(&game::BuyADS::Buy_725k_coins);
  buy(&game::BuyADS::Buy_725k_coins);
  EXPECT_EQ(coins(), 100 + 2 * 725000);
  game::BuyADS::Instance->Buy_15k_coins();
  EXPECT_TRUE(click("StoreConfirm"));
  // The first tap closed the dialog, so the second finds no button to press and only one 15000 is
  // added.
  EXPECT_FALSE(click("StoreConfirm"));
  EXPECT_EQ(coins(), 100 + 2 * 725000 + 15000);
}

TEST_F(Packs, IdentifiersCompareCaseSensitivelyAndUnknownOnesAreCompletedWithoutCredit) {
  // Two differ from a real id only in case and one only by a trailing space, so neither case
  // folding nor trimming may creep into the comparison. They go straight to the listener, past the
  // store's dialog.
  for (const char* id : {"Buy15kCoins", "BUY15KCOINS", "buy15kcoins ", "nothing"}) {
    engine::Product p;
    p.id = id;
    p.store_specific_id = id;
    EXPECT_EQ(IAPManager::listener().process_purchase(p), engine::ProcessResult::complete) << id;
    EXPECT_TRUE(seen("ProcessPurchase: FAIL. Unrecognized product: '")) << id;
  }
  EXPECT_EQ(coins(), 100);
}

TEST_F(Packs, AnUnlistedProductIsNotPurchased) {
  // The request must stop before a dialog opens, otherwise the player could confirm a product that
  // has no credit.
  IAPManager::Instance->BuyProductID("buy99kcoins");
  EXPECT_TRUE(seen("BuyProductID: FAIL. Not purchasing product"));
  EXPECT_FALSE(svc->sandbox_store()->dialog_open());
}

TEST_F(Packs, ACancelledPurchaseCreditsNothing) {
  // Not through buy(), which would confirm the purchase.
  game::BuyADS::Instance->Buy_15k_coins();
  ASSERT_TRUE(click("StoreCancel"));
  EXPECT_TRUE(seen("OnPurchaseFailed: FAIL. Product: 'buy15kcoins', PurchaseFailureReason: UserCancelled"));
  EXPECT_EQ(coins(), 100);
}

TEST_F(Packs, ASecondControllerDoesNotInitialiseTheStoreAgain) {
  // The store controller is a static shared by all IAPManager objects, so a second manager has to
  // leave it in place.
  engine::StoreController* first = IAPManager::m_StoreController;
  engine::GameObject::create("IAPManager2")->add<IAPManager>();
  frames(2);
  EXPECT_EQ(IAPManager::m_StoreController, first);
  buy(&game::BuyADS::Buy_15k_coins);
  // 100 + 15000. Had both managers handled the purchase, this would be 30100.
  EXPECT_EQ(coins(), 15100) << "credited once, whichever controller is live";
}

struct PacksBeforeTheStore : Packs {
  // Without screens the test creates its own IAPManager and can ask in the same frame, before the
  // store has answered. The starting 100 coins still come from Packs.
  bool with_screens() const override { return false; }
};

TEST_F(PacksBeforeTheStore, APurchaseBeforeInitialisationStartsNothing) {
  auto* iap = engine::GameObject::create("IAPManager")->add<IAPManager>();
  // Asked at once; the store answers on a later frame.
  iap->Buy15kCoins();
  EXPECT_TRUE(seen("BuyProductID FAIL. Not initialized."));
  EXPECT_FALSE(svc->sandbox_store()->dialog_open());
  frames(2);
  EXPECT_TRUE(IAPManager::IsInitialized());
  // The store is up by now and the balance is unchanged: the early request was dropped, not queued
  // for later.
  EXPECT_EQ(coins(), 100);
}

}  // namespace
}  // namespace services_test
