#pragma once
// The local purchase store: a sandbox. Products are registered as asked; initialising completes
// on the next frame (or fails, "store.sandbox.fail_init"); a purchase opens a confirm/cancel
// dialog drawn above every screen, standing in for payment. Confirming delivers the purchase to
// the listener once, under a fresh transaction id; one it leaves pending is delivered again at
// the next initialisation, as a phone's store would. Cancelling reports "user cancelled".
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/ref.h"
#include "engine/services/purchases.h"

namespace engine {

class GameObject;
class Services;
class Text;

class SandboxStore : public PurchaseStore, public StoreController, public StoreExtensions {
 public:
  SandboxStore(Services& services, bool fail_init);
  ~SandboxStore() override;

  void initialize(const std::vector<ProductDefinition>& products, StoreListener* listener) override;
  void forget(StoreListener* listener) override;

  const Product* product(const std::string& id) const override;
  void initiate_purchase(const Product& p) override;
  void confirm_pending_purchase(const Product& p) override;

  // The dialog's buttons ("StoreConfirm", "StoreCancel") call these.
  void confirm();
  void cancel();
  bool dialog_open() const { return !asking_.empty(); }
  const std::string& asking() const { return asking_; }
  // Titles and prices shown in the dialog, by product id.
  void describe(const std::string& id, std::string title, std::string price);
  bool fail_init = false;
  int transactions() const { return next_transaction_ - 1; }

 private:
  void build_dialog();
  void show_dialog(bool on);

  Services& services_;
  StoreListener* listener_ = nullptr;
  std::map<std::string, Product> products_;
  std::string asking_;
  int next_transaction_ = 1;
  std::deque<Product> pending_;  // left pending by the listener
  Ref<GameObject> dialog_;
  Ref<Text> what_;
};

}  // namespace engine
