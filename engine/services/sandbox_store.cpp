/*
 * Plays a purchase through without payment. initiate_purchase() notes the product id in `asking_`
 * and opens the dialog, whose buttons call confirm() or cancel(), and these tell the listener
 * directly. A purchase the listener answers with pending, or one bought with no listener set,
 * waits in `pending_` until confirm_pending_purchase() removes it or a later initialize() delivers
 * it again. Refusals made before the dialog opens are posted, as is the answer to initialize().
 */
#include "engine/services/sandbox_store.h"

#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/scene/game_object.h"
#include "engine/services/log_text.h"
#include "engine/services/services.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"

namespace engine {

using ui::Place;

// There is no default case, so a compiler can warn about an enumerator without a name; the last
// return covers values outside the enum.
const char* to_string(InitializationFailure f) {
  switch (f) {
    case InitializationFailure::purchasing_unavailable:
      return "PurchasingUnavailable";
    case InitializationFailure::no_products_available:
      return "NoProductsAvailable";
    case InitializationFailure::app_not_known:
      return "AppNotKnown";
  }
  return "Unknown";
}

const char* to_string(PurchaseFailure f) {
  switch (f) {
    case PurchaseFailure::purchasing_unavailable:
      return "PurchasingUnavailable";
    case PurchaseFailure::existing_purchase_pending:
      return "ExistingPurchasePending";
    case PurchaseFailure::product_unavailable:
      return "ProductUnavailable";
    case PurchaseFailure::signature_invalid:
      return "SignatureInvalid";
    case PurchaseFailure::user_cancelled:
      return "UserCancelled";
    case PurchaseFailure::payment_declined:
      return "PaymentDeclined";
    case PurchaseFailure::duplicate_transaction:
      return "DuplicateTransaction";
    case PurchaseFailure::unknown:
      return "Unknown";
  }
  return "Unknown";
}

SandboxStore::SandboxStore(Services& services, bool fail) : fail_init(fail), services_(services) {}

SandboxStore::~SandboxStore() = default;

void SandboxStore::initialize(const std::vector<ProductDefinition>& products, StoreListener* listener) {
  listener_ = listener;
  for (const ProductDefinition& d : products) {
    // Reuses an entry made by describe() or an earlier call, whose title and price then stand
    // where the settings have none. A new product "gems" without a listing is titled "gems".
    Product& p = products_[d.id];
    p.id = d.id;
    p.store_specific_id = d.id;
    p.type = d.type;
    // The store's own listing of the product.
    const std::string listing = "store.sandbox.products." + d.id + ".";
    p.title = settings().get_string(listing + "title", p.title.empty() ? d.id : p.title);
    p.price = settings().get_string(listing + "price", p.price);
  }
  // A phone's store answers later, never inside the call.
  services_.post([this, listener] {
    // The listener may have been forgotten or replaced since the call, and its pointer must then
    // not be used.
    if (listener_ != listener || !listener) return;
    if (fail_init) {
      listener->on_initialize_failed(InitializationFailure::purchasing_unavailable);
      return;
    }
    listener->on_initialized(*this, *this);
    // Purchases left pending last time are delivered again.
    std::deque<Product> again;
    // process_purchase can answer pending again, which appends to `pending_`; looping over the
    // swapped-out list keeps that from disturbing the loop or delivering a purchase twice in one
    // pass.
    again.swap(pending_);
    for (const Product& p : again) {
      if (listener_ && listener_->process_purchase(p) == ProcessResult::pending) pending_.push_back(p);
    }
  });
}

// A listener that was replaced earlier can call this without unseating the current one.
void SandboxStore::forget(StoreListener* listener) {
  if (listener_ == listener) listener_ = nullptr;
}

const Product* SandboxStore::product(const std::string& id) const {
  auto it = products_.find(id);
  return it == products_.end() ? nullptr : &it->second;
}

// An id not registered yet becomes a product here, by default a consumable open to purchase.
void SandboxStore::describe(const std::string& id, std::string title, std::string price) {
  Product& p = products_[id];
  if (p.id.empty()) {
    p.id = id;
    p.store_specific_id = id;
  }
  p.title = std::move(title);
  p.price = std::move(price);
}

void SandboxStore::initiate_purchase(const Product& p) {
  auto it = products_.find(p.id);
  if (it == products_.end() || !it->second.available_to_purchase) {
    // The caller's product may be gone before the posted call runs, hence the copy.
    Product copy = p;
    services_.post([this, copy] {
      if (listener_) listener_->on_purchase_failed(copy, PurchaseFailure::product_unavailable);
    });
    return;
  }
  // One payment sheet at a time, as on a phone.
  if (!asking_.empty()) {
    Product copy = it->second;
    services_.post([this, copy] {
      if (listener_) listener_->on_purchase_failed(copy, PurchaseFailure::existing_purchase_pending);
    });
    return;
  }
  asking_ = p.id;
  // Without an engine no dialog is built; the purchase still waits in `asking_` for confirm() or
  // cancel().
  build_dialog();
  if (what_) {
    const Product& shown = it->second;
    what_->text = shown.title + (shown.price.empty() ? std::string() : "\n" + shown.price);
  }
  show_dialog(true);
  log::info("sandbox store: asking to buy {}", log_quoted(p.id));
}

void SandboxStore::confirm_pending_purchase(const Product& p) {
  for (auto it = pending_.begin(); it != pending_.end(); ++it) {
    // Matched by transaction, not by product, since one consumable can be pending several times.
    // An id that is not found changes nothing.
    if (it->transaction_id == p.transaction_id) {
      pending_.erase(it);
      return;
    }
  }
}

void SandboxStore::confirm() {
  if (asking_.empty()) return;
  auto it = products_.find(asking_);
  // `asking_` is cleared and the dialog hidden before the listener is called, because it may start
  // another purchase from inside process_purchase: that would be refused as already pending, or
  // its dialog hidden again.
  asking_.clear();
  show_dialog(false);
  if (it == products_.end()) return;
  // A copy, so the transaction id stays out of the listed product.
  Product bought = it->second;
  bought.transaction_id = "sandbox-" + std::to_string(next_transaction_++);
  log::info("sandbox store: {} bought ({})", log_quoted(bought.id), bought.transaction_id);
  if (!listener_) {
    pending_.push_back(bought);
    return;
  }
  // Stored only once the listener has answered, so confirm_pending_purchase() can find it only
  // after process_purchase returns.
  if (listener_->process_purchase(bought) == ProcessResult::pending) pending_.push_back(bought);
}

void SandboxStore::cancel() {
  if (asking_.empty()) return;
  auto it = products_.find(asking_);
  asking_.clear();
  show_dialog(false);
  if (it != products_.end() && listener_) listener_->on_purchase_failed(it->second, PurchaseFailure::user_cancelled);
}

void SandboxStore::show_dialog(bool on) {
  if (dialog_) dialog_->set_active(on);
}

void SandboxStore::build_dialog() {
  if (dialog_ || !Engine::current()) return;
  GameObject* root = ui::canvas("SandboxStore", 1100);
  root->keep_across_loads();
  GameObject* layer = ui::panel(root, "StoreDialog", Place::fill(), glm::vec4(0, 0, 0, 0.6f));
  // The layer fills the canvas and takes the pointer, so the screen below stays out of reach while
  // the question is open.
  layer->get<Image>()->blocks_pointer = true;
  GameObject* card =
      ui::panel(layer, "Card", Place::at({0.5f, 0.5f}, {0, 0}, {900, 760}), glm::vec4(0.96f, 0.96f, 0.98f, 1), 40);
  const glm::vec4 dark{0.1f, 0.12f, 0.2f, 1};
  Text* head = ui::label(card, "Title", Place::at({0.5f, 1}, {0, -90}, {800, 100}), "Confirm purchase", 64, dark);
  head->bold = true;
  what_ = ui::label(card, "Product", Place::at({0.5f, 1}, {0, -270}, {800, 220}), "", 60, dark);
  what_->shrink_to_fit = true;
  ui::label(card, "Note", Place::at({0.5f, 1}, {0, -420}, {800, 70}), "Sandbox store: no payment is taken", 40,
            glm::vec4(0.35f, 0.38f, 0.5f, 1));
  Button* cancel_btn = ui::button(card, "StoreCancel", Place::at({0, 0}, {60, 60}, {360, 150}, {0, 0}), "Cancel",
                                  glm::vec4(0.55f, 0.58f, 0.68f, 1));
  cancel_btn->add_listener([this] { cancel(); });
  Button* buy = ui::button(card, "StoreConfirm", Place::at({1, 0}, {-60, 60}, {360, 150}, {1, 0}), "Buy",
                           glm::vec4(0.18f, 0.62f, 0.32f, 1));
  buy->add_listener([this] { confirm(); });
  dialog_ = layer;
  // Stays hidden until initiate_purchase() has filled in the product's text.
  layer->set_active(false);
}

}  // namespace engine
