#pragma once

#include <memory>

#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {

// A screen whose view is a collection with the layout it was made with. A subclass that is also
// the collection's data source or delegate becomes it when the collection loads.
class CollectionViewController : public ViewController {
 public:
  explicit CollectionViewController(
      std::shared_ptr<CollectionViewFlowLayout> layout = std::make_shared<CollectionViewFlowLayout>())
      : layout_(std::move(layout)) {}

  // Loads the view when needed.
  std::shared_ptr<CollectionView> collectionView();

  void loadView() override;

 private:
  std::shared_ptr<CollectionViewFlowLayout> layout_;
};

}  // namespace platform::ui
