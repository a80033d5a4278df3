#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/ui/ViewController.h"

namespace platform::ui {

class StoreProductViewController;

// Told when the person closes the store's product page; the page stays up until dismissed.
class StoreProductViewControllerDelegate {
 public:
  virtual ~StoreProductViewControllerDelegate() = default;
  virtual void productViewControllerDidFinish(StoreProductViewController& controller) = 0;
};

// The store's page of one product, shown inside the app.
class StoreProductViewController : public ViewController {
 public:
  // Parameter keys: the product's store item id in decimal, and the campaign the visit is counted for.
  static constexpr const char* kParameterITunesItemIdentifier = "ITunesItemIdentifier";
  static constexpr const char* kParameterCampaignToken = "CampaignToken";

  std::shared_ptr<StoreProductViewControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<StoreProductViewControllerDelegate> delegate) {
    delegate_ = std::move(delegate);
  }

  // The product's identifying parameters, such as its store identifier.
  const std::map<std::string, std::string>& productParameters() const { return parameters_; }
  void loadProduct(std::map<std::string, std::string> parameters) { parameters_ = std::move(parameters); }

  // The person closed the page: the delegate hears it.
  void finish() {
    if (const auto listener = delegate()) listener->productViewControllerDidFinish(*this);
  }

  // Names the product shown, once loaded.
  std::string displayName() const override {
    const auto item = parameters_.find(kParameterITunesItemIdentifier);
    return item == parameters_.end() ? "StoreProductViewController"
                                     : "StoreProductViewController item " + item->second;
  }

 private:
  std::weak_ptr<StoreProductViewControllerDelegate> delegate_;
  std::map<std::string, std::string> parameters_;
};

}  // namespace platform::ui
