#pragma once
// The in-app purchase store: products registered by id and type, initialised with a listener,
// purchases started by id; the listener hears of completed and failed purchases on the main
// thread. The local store is a sandbox whose confirm/cancel dialog stands in for payment
// (sandbox_store.h).
#include <string>
#include <vector>

namespace engine {

enum class ProductType { consumable, non_consumable, subscription };

struct ProductDefinition {
  std::string id;
  ProductType type = ProductType::consumable;
};

struct Product {
  std::string id;
  std::string store_specific_id;
  ProductType type = ProductType::consumable;
  bool available_to_purchase = true;
  std::string title;
  std::string price;           // as the store would show it
  std::string transaction_id;  // of the purchase being delivered, empty otherwise
};

enum class InitializationFailure { purchasing_unavailable, no_products_available, app_not_known };
enum class PurchaseFailure {
  purchasing_unavailable,
  existing_purchase_pending,
  product_unavailable,
  signature_invalid,
  user_cancelled,
  payment_declined,
  duplicate_transaction,
  unknown
};
enum class ProcessResult { complete, pending };

const char* to_string(InitializationFailure f);
const char* to_string(PurchaseFailure f);

class StoreController {
 public:
  virtual ~StoreController() = default;
  // Null when no product of that id was registered.
  virtual const Product* product(const std::string& id) const = 0;
  virtual void initiate_purchase(const Product& p) = 0;
  // A purchase the listener left pending is done now.
  virtual void confirm_pending_purchase(const Product& p) = 0;
};

// Apple's restore step; the sandbox has none (the game asks only on iOS and macOS).
class StoreExtensions {
 public:
  virtual ~StoreExtensions() = default;
};

class StoreListener {
 public:
  virtual ~StoreListener() = default;
  virtual void on_initialized(StoreController& controller, StoreExtensions& extensions) = 0;
  virtual void on_initialize_failed(InitializationFailure why) = 0;
  virtual ProcessResult process_purchase(const Product& p) = 0;
  virtual void on_purchase_failed(const Product& p, PurchaseFailure why) = 0;
};

class PurchaseStore {
 public:
  virtual ~PurchaseStore() = default;
  // The listener must outlive the store or be unset with `forget`.
  virtual void initialize(const std::vector<ProductDefinition>& products, StoreListener* listener) = 0;
  virtual void forget(StoreListener* listener) = 0;
};

}  // namespace engine
