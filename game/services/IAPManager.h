#pragma once
// The six coin packs bought with real money: registers them with the purchase store once per
// program run, starts a purchase when a pack button is pressed, and credits a completed purchase
// to the saved coins. The store talks to one listener that outlives the scenes; it forwards to
// the live controller for the counters.
#include <string>

#include "engine/scene/game_object.h"
#include "engine/services/purchases.h"

namespace engine {
class Text;
}

namespace game {

class IAPManager : public engine::Behaviour {
 public:
  static inline engine::Ref<IAPManager> Instance;
  static inline engine::StoreController* m_StoreController = nullptr;
  static inline engine::StoreExtensions* m_StoreExtensionProvider = nullptr;

  static inline const std::string Buy_15k_coins = "buy15kcoins";
  static inline const std::string Buy_65k_coins = "buy65kcoins";
  static inline const std::string Buy_165k_coins = "buy165kcoins";
  static inline const std::string Buy_275k_coins = "buy275kcoins";
  static inline const std::string Buy_725k_coins = "buy725kcoins";
  static inline const std::string Buy_1600k_coins = "buy1600kcoins";

  engine::Ref<engine::Text> cointxt, keytxt;

  void awake() override;
  void on_enable() override;

  void Buy15kCoins() { BuyProductID(Buy_15k_coins); }
  void Buy65kCoins() { BuyProductID(Buy_65k_coins); }
  void Buy165kCoins() { BuyProductID(Buy_165k_coins); }
  void Buy275kCoins() { BuyProductID(Buy_275k_coins); }
  void Buy725kCoins() { BuyProductID(Buy_725k_coins); }
  void Buy1600kCoins() { BuyProductID(Buy_1600k_coins); }
  void BuyProductID(const std::string& productId);
  void RestorePurchases();
  void UpdateCoins();
  static bool IsInitialized() { return m_StoreController != nullptr && m_StoreExtensionProvider != nullptr; }

  // The store's listener (the callbacks of initialisation and purchases).
  static engine::StoreListener& listener();
  // Whether a store initialisation was asked for in this program run.
  static inline bool initialising = false;
};

}  // namespace game
