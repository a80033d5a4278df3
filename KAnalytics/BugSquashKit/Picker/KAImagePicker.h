#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "KAnalytics/BugSquashKit/Picker/KAImageRecord.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/Size.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class BarButtonItem;
class CollectionView;
class Label;
class Toolbar;
}  // namespace platform::ui

namespace kanalytics {

class KAFeedbackTheme;
class KAImagePickerDelegate;
class KATheme;

// The photo grid of the feedback form: every photo of the library, newest first, three to a row.
// Ticks change the form's own attachment list; done and edit hand the ticked photos back, each
// redrawn 1000 points wide, and close gives back the selection it was opened with.
class KAImagePicker : public platform::ui::ViewController,
                      public platform::ui::CollectionViewDataSource,
                      public platform::ui::CollectionViewDelegate {
 public:
  static constexpr double kColumnCnt = 3;
  static constexpr double kCellSpacing = 2;
  static constexpr double kFullImageWidth = 1000;

  int maxCount() const { return maxCount_; }
  void setMaxCount(int count) { maxCount_ = count; }
  const std::shared_ptr<KAImagePickerDelegate>& delegate() const { return delegate_; }
  void setDelegate(std::shared_ptr<KAImagePickerDelegate> delegate) { delegate_ = std::move(delegate); }
  // The form's own list, changed in place; null or empty starts a new one.
  const std::shared_ptr<KAImageList>& selectedImages() const { return selectedImages_; }
  void setSelectedImages(std::shared_ptr<KAImageList> images) { selectedImages_ = std::move(images); }
  const std::shared_ptr<KAImageList>& tmpSelectedImages() const { return tmpSelectedImages_; }
  const KAImageList& images() const { return images_; }
  platform::ui::Size itemSize() const { return itemSize_; }

  const std::shared_ptr<platform::ui::CollectionView>& collectionView() const { return collectionView_; }
  const std::shared_ptr<platform::ui::Toolbar>& bottomToolBar() const { return bottomToolBar_; }
  const std::shared_ptr<platform::ui::View>& viewBottom() const { return viewBottom_; }
  const std::shared_ptr<platform::ui::BarButtonItem>& editButton() const { return editButton_; }
  const std::shared_ptr<platform::ui::BarButtonItem>& doneButton() const { return doneButton_; }
  const std::shared_ptr<platform::ui::BarButtonItem>& closeButton() const { return closeButton_; }
  const std::shared_ptr<platform::ui::Label>& placeHolderLabel() const { return placeHolderLabel_; }
  double bottomBarBottom() const { return bottomBarBottom_; }

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void traitCollectionDidChange(const platform::ui::TraitCollection& previous) override;

  int numberOfItems(platform::ui::CollectionView&, int section) override;
  std::shared_ptr<platform::ui::CollectionViewCell> cellForItem(platform::ui::CollectionView& collection,
                                                                const platform::ui::IndexPath& indexPath) override;
  void didSelectItem(platform::ui::CollectionView& collection, const platform::ui::IndexPath& indexPath) override;
  // A tap on a ticked photo, which the grid shows selected, unticks it.
  void didDeselectItem(platform::ui::CollectionView& collection,
                       const platform::ui::IndexPath& indexPath) override;
  std::optional<platform::ui::Size> sizeForItem(platform::ui::CollectionView&, const platform::ui::IndexPath&) override {
    return itemSize_;
  }

  void doneClicked();
  void editClicked();
  void goBack();
  void getAllPictures();
  void setBottomViewCountLayout();
  void addSelectedImagesInList();
  void applyTheme();

 private:
  void setBarItem();
  static void setNavigationBarTarget(platform::ui::ViewController& target);
  // The ticked photos prepared and copied, for done and edit.
  std::shared_ptr<KAImageList> result();
  int tickedCount() const;
  // The grid anew from `images_`, its selection the ticked photos.
  void reloadGrid();
  // A tap on the photo at `indexPath`: its tick turns, unless a sixth would be ticked.
  void toggleTick(platform::ui::CollectionView& collection, const platform::ui::IndexPath& indexPath);
  void changeTick(platform::ui::CollectionView& collection, const platform::ui::IndexPath& indexPath,
                  const std::shared_ptr<KAImageRecord>& record);

  int maxCount_ = 0;
  std::shared_ptr<KAImagePickerDelegate> delegate_;
  std::shared_ptr<KAImageList> selectedImages_;
  std::shared_ptr<KAImageList> tmpSelectedImages_;
  KAImageList images_;
  platform::ui::Size itemSize_;
  std::shared_ptr<platform::ui::CollectionView> collectionView_;
  std::shared_ptr<platform::ui::Toolbar> bottomToolBar_;
  std::shared_ptr<platform::ui::View> viewBottom_;
  std::shared_ptr<platform::ui::BarButtonItem> editButton_;
  std::shared_ptr<platform::ui::BarButtonItem> doneButton_;
  std::shared_ptr<platform::ui::BarButtonItem> closeButton_;
  std::shared_ptr<KATheme> theme_;
  std::shared_ptr<KAFeedbackTheme> feedbackTheme_;
  std::shared_ptr<platform::ui::Label> placeHolderLabel_;
  double bottomBarBottom_ = 0;
};

}  // namespace kanalytics
