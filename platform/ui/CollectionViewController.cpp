/*
 * Builds a collection view the size of the screen and makes the controller its data source or
 * delegate when the controller's own class implements those interfaces.
 */
#include "platform/ui/CollectionViewController.h"

#include "platform/ui/Application.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"

namespace platform::ui {

std::shared_ptr<CollectionView> CollectionViewController::collectionView() {
  // The unchecked cast relies on the view being the one loadView set, so an override must also set
  // a CollectionView.
  return std::static_pointer_cast<CollectionView>(view());
}

void CollectionViewController::loadView() {
  auto collection = std::make_shared<CollectionView>(Application::shared().screenBounds(), layout_);
  auto self = sharedAs<ViewController>();
  if (auto source = std::dynamic_pointer_cast<CollectionViewDataSource>(self))
    collection->setDataSource(source);
  if (auto delegate = std::dynamic_pointer_cast<CollectionViewDelegate>(self))
    collection->setDelegate(delegate);
  setView(collection);
}

}  // namespace platform::ui
