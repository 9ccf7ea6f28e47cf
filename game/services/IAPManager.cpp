/*
 * Joins the purchase store to the saved coins through one table of packs, used both to register
 * the products and to credit them. Enabling the component starts the initialisation, whose
 * callback fills the two static store pointers; until both are set, BuyProductID and
 * RestorePurchases only log. A button leads to BuyProductID, and the result comes back later
 * through process_purchase, which credits the coins and refreshes the live controller's counters.
 */
#include "game/services/IAPManager.h"

#include <array>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/services/log_text.h"
#include "engine/services/sandbox_store.h"
#include "engine/services/services.h"
#include "engine/store/store.h"
#include "engine/ui/text.h"
#include "game/data/managerdata.h"

namespace game {

namespace {

// The id points at the static strings of IAPManager, so the buttons, the registration and the
// crediting compare the same text. A new pack needs a row here to be registered and credited.
struct Pack {
  const std::string* id;
  int coins;
  const char* line;
};

const std::array<Pack, 6>& packs() {
  static const std::array<Pack, 6> kPacks = {{{&IAPManager::Buy_15k_coins, 15000, "Buy 15k Coins"},
                                              {&IAPManager::Buy_65k_coins, 65000, "Buy 65k Coins"},
                                              {&IAPManager::Buy_165k_coins, 165000, "Buy 165k Coins"},
                                              {&IAPManager::Buy_275k_coins, 275000, "Buy 275k Coins"},
                                              {&IAPManager::Buy_725k_coins, 725000, "Buy 725k Coins"},
                                              {&IAPManager::Buy_1600k_coins, 1600000, "Buy 1600k Coins"}}};
  return kPacks;
}

void add_coins(int coins) {
  if (managerdata* d = managerdata::manager.get()) {
    d->savecoin(coins);
    return;
  }
  // Between scenes there is no managerdata; the coins still go to the store at once.
  engine::Store& st = engine::store();
  // Added in 64 bits and capped, as the store holds 32-bit integers: 2,147,000,000 coins plus
  // 1,600,000 are saved as 2,147,483,647 instead of overflowing.
  const long long sum = static_cast<long long>(st.get_int("coin")) + coins;
  st.set_int("coin", sum > INT32_MAX ? INT32_MAX : static_cast<int>(sum));
  st.flush();
}

// Holds no state of its own and reaches the controller through its statics, so it can answer the
// store when no scene has a controller.
class Listener : public engine::StoreListener {
 public:
  void on_initialized(engine::StoreController& controller, engine::StoreExtensions& extensions) override {
    engine::log::info("OnInitialized: PASS");
    // IsInitialized turns true only once both pointers are set, which opens the way for purchases.
    IAPManager::m_StoreController = &controller;
    IAPManager::m_StoreExtensionProvider = &extensions;
  }
  void on_initialize_failed(engine::InitializationFailure why) override {
    engine::log::info("OnInitializeFailed InitializationFailureReason:{}", engine::to_string(why));
    // A later controller may try again.
    IAPManager::initialising = false;
  }
  engine::ProcessResult process_purchase(const engine::Product& p) override {
    bool known = false;
    for (const Pack& pack : packs()) {
      if (p.id == *pack.id) {
        add_coins(pack.coins);
        engine::log::info("{}", pack.line);
        known = true;
        break;
      }
    }
    if (!known)
      engine::log::info("ProcessPurchase: FAIL. Unrecognized product: {}", engine::log_quoted(p.id, 200, '\''));
    // Comes after the credit so that the counters show the new sum; without a live controller the
    // coins are credited all the same.
    if (IAPManager* m = IAPManager::Instance.get()) m->UpdateCoins();
    return engine::ProcessResult::complete;
  }
  void on_purchase_failed(const engine::Product& p, engine::PurchaseFailure why) override {
    engine::log::info("OnPurchaseFailed: FAIL. Product: {}, PurchaseFailureReason: {}",
                      engine::log_quoted(p.store_specific_id, 200, '\''), engine::to_string(why));
  }
};

}  // namespace

engine::StoreListener& IAPManager::listener() {
  // A function-local static keeps one listener at one address until the program ends, as the store
  // goes on calling it across scenes.
  static Listener l;
  return l;
}

// The newest controller takes over, so that purchases refresh the counters of the current scene.
void IAPManager::awake() { Instance = this; }

void IAPManager::on_enable() {
  if (m_StoreController || IsInitialized() || initialising) return;
  engine::Services* s = engine::Services::find();
  if (!s) return;
  std::vector<engine::ProductDefinition> products;
  for (const Pack& pack : packs()) products.push_back({*pack.id, engine::ProductType::consumable});
  // Set before the call: should the store report a failure from inside initialize,
  // on_initialize_failed clears the flag and nothing sets it again afterwards.
  initialising = true;
  s->purchases().initialize(products, &listener());
}

void IAPManager::BuyProductID(const std::string& productId) {
  if (!IsInitialized()) {
    engine::log::info("BuyProductID FAIL. Not initialized.");
    return;
  }
  // The lookup can give null, so the product is tested before its availability is read.
  const engine::Product* p = m_StoreController->product(productId);
  if (p && p->available_to_purchase) {
    engine::log::info("Purchasing product asychronously: {}", engine::log_quoted(p->id, 200, '\''));
    m_StoreController->initiate_purchase(*p);
  } else {
    engine::log::info(
        "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
  }
}

void IAPManager::RestorePurchases() {
  if (!IsInitialized()) {
    engine::log::info("RestorePurchases FAIL. Not initialized.");
    return;
  }
  // Only Apple's stores restore; this is a desktop build.
  engine::log::info("RestorePurchases FAIL. Not supported on this platform. Current = LinuxPlayer");
}

void IAPManager::UpdateCoins() {
  managerdata* d = managerdata::manager.get();
  if (!d) return;
  if (cointxt) cointxt->text = std::to_string(d->Getcoin());
  if (keytxt) keytxt->text = std::to_string(d->getkey());
}

}  // namespace game
