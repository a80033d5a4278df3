#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Data.h"
#include "platform/ui/IndexPath.h"

namespace platform::ui {

class CollectionView;

constexpr const char* kPlainTextTypeIdentifier = "public.plain-text";

enum class ItemProviderVisibility { all, group, ownProcess };

// Data a drag offers, by type; each representation loads through its handler.
class ItemProvider {
 public:
  using LoadCompletion = std::function<void(std::optional<Data> data)>;
  using LoadHandler = std::function<void(LoadCompletion completion)>;

  void registerDataRepresentation(std::string typeIdentifier, ItemProviderVisibility visibility, LoadHandler loadHandler);
  std::vector<std::string> registeredTypeIdentifiers() const;
  std::optional<ItemProviderVisibility> visibility(const std::string& typeIdentifier) const;
  // Answers through the registered handler; no data for a type not registered.
  void loadData(const std::string& typeIdentifier, LoadCompletion completion) const;

 private:
  struct Representation {
    std::string typeIdentifier;
    ItemProviderVisibility visibility;
    LoadHandler loadHandler;
  };
  std::vector<Representation> representations_;
};

struct DragItem {
  std::shared_ptr<ItemProvider> itemProvider;
};

// A drag in progress: begun in this app, or coming from another one.
struct DragSession {
  bool startedInThisApp = true;
};

enum class DropOperation { cancel, forbidden, copy, move };
enum class DropIntent { unspecified, insertAtDestinationIndexPath, insertIntoDestinationIndexPath };

struct DropProposal {
  DropOperation operation = DropOperation::cancel;
  DropIntent intent = DropIntent::unspecified;
};

struct DropItem {
  std::shared_ptr<DragItem> dragItem;
  // Set for an item dragged from this same collection.
  std::optional<IndexPath> sourceIndexPath;
};

// What the collection hands its drop delegate when the finger lifts.
class DropCoordinator {
 public:
  DropCoordinator(std::optional<IndexPath> destinationIndexPath, DropProposal proposal, std::vector<DropItem> items)
      : destinationIndexPath_(std::move(destinationIndexPath)), proposal_(proposal), items_(std::move(items)) {}

  const std::optional<IndexPath>& destinationIndexPath() const { return destinationIndexPath_; }
  const DropProposal& proposal() const { return proposal_; }
  const std::vector<DropItem>& items() const { return items_; }
  // Animates the dragged item into its place; recorded.
  void drop(const std::shared_ptr<DragItem>& dragItem, const IndexPath& toItemAt) {
    dropped_.emplace_back(dragItem, toItemAt);
  }
  const std::vector<std::pair<std::shared_ptr<DragItem>, IndexPath>>& dropped() const { return dropped_; }

 private:
  std::optional<IndexPath> destinationIndexPath_;
  DropProposal proposal_;
  std::vector<DropItem> items_;
  std::vector<std::pair<std::shared_ptr<DragItem>, IndexPath>> dropped_;
};

class CollectionViewDragDelegate {
 public:
  virtual ~CollectionViewDragDelegate() = default;
  virtual std::vector<std::shared_ptr<DragItem>> itemsForBeginning(CollectionView&, const DragSession&,
                                                                    const IndexPath& indexPath) = 0;
};

class CollectionViewDropDelegate {
 public:
  virtual ~CollectionViewDropDelegate() = default;
  virtual DropProposal dropSessionDidUpdate(CollectionView&, const DragSession&,
                                            const std::optional<IndexPath>& destinationIndexPath) = 0;
  virtual void performDropWith(CollectionView&, DropCoordinator& coordinator) = 0;
};

}  // namespace platform::ui
