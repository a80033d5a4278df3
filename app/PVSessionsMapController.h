#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "app/coachMarksAssets.h"
#include "app/Paging.h"
#include "app/PVSessionDelegate.h"
#include "platform/foundation/Error.h"
#include "platform/maps/MapView.h"
#include "platform/ui/CoachMarksController.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class Button;
class CollectionView;
class ImageView;
class Label;
class ScrollView;
}  // namespace platform::ui

namespace keyvant {

class LoadFailureView;
class PVSession;
class PVSessionAnnotation;
class PercentDrivenInteractor;

// The account's active sessions: a numbered pin per located session and a strip of cards kept in
// step with the map. A card signs its session out; the list button opens the sessions by kind.
// The sessions are fetched again on every appearance.
class PVSessionsMapController : public platform::ui::ViewController,
                                public platform::ui::CollectionViewDataSource,
                                public platform::ui::CollectionViewDelegate,
                                public platform::maps::MapViewDelegate,
                                public PVSessionDelegate,
                                public Paging,
                                public platform::ui::CoachMarksDataSource,
                                public platform::ui::CoachMarksDelegate {
 public:
  static constexpr double kRegionMeters = 10'000;

  PVSessionsMapController();

  std::weak_ptr<platform::ui::ImageView> imageNoSession;
  std::weak_ptr<platform::ui::Button> buttonList;
  std::weak_ptr<platform::ui::View> viewAnimation;
  std::weak_ptr<platform::ui::View> viewLottieAnimation;
  std::weak_ptr<platform::ui::Label> labelComingSoon_title;
  std::weak_ptr<platform::ui::Label> labelComingSoon_subtitle;
  std::weak_ptr<platform::ui::CollectionView> collectionSessions;
  std::weak_ptr<platform::maps::MapView> mapView;
  std::vector<std::shared_ptr<PVSession>> arraySessions;
  std::shared_ptr<PercentDrivenInteractor> interactor;
  std::vector<coachMarksAssets> coachMarksAssetsArray;
  platform::ui::CoachMarksController coachMarksController;

  int pageNumber() const override { return pageNumber_; }
  void setPageNumber(int pageNumber) override { pageNumber_ = pageNumber; }

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void prepare(platform::ui::StoryboardSegue& segue, const std::any& sender) override;

  void fetchAllSessions();
  void listClicked();
  int numberOfItems(platform::ui::CollectionView& collectionView, int section) override;
  std::shared_ptr<platform::ui::CollectionViewCell> cellForItem(platform::ui::CollectionView& collectionView,
                                                                const platform::ui::IndexPath& indexPath) override;
  void didSelectItem(platform::ui::CollectionView& collectionView, const platform::ui::IndexPath& indexPath) override;
  // Only notes the drag on the console: dragging the strip selects no session.
  void willBeginDragging(platform::ui::ScrollView& scrollView) override;
  void zoomSession(platform::maps::LocationCoordinate2D sessionCoordinates);
  void didSelect(platform::maps::MapView& mapView, platform::maps::AnnotationView& view) override;
  std::shared_ptr<platform::maps::AnnotationView> viewFor(platform::maps::MapView& mapView,
                                                          const std::shared_ptr<platform::maps::Annotation>& annotation) override;
  std::optional<int> indexOf(const std::shared_ptr<platform::maps::Annotation>& annotation) const;
  void reloadUI();
  void didTapDeleteSession(const std::shared_ptr<PVSession>& session,
                           const std::shared_ptr<platform::ui::View>& forView) override;

  int numberOfCoachMarks(platform::ui::CoachMarksController& controller) override;
  platform::ui::CoachMark coachMarkAt(platform::ui::CoachMarksController& controller, int index) override;
  void didEnd(platform::ui::CoachMarksController& controller, bool skipped) override;

 private:
  // The strip's cards and the list button stay clear of the bars that lie over the screen.
  void placeClearOfBars();
  // Takes a session the server signed out off the strip and the map.
  void removeSignedOut(const std::shared_ptr<PVSession>& session);
  // Numbers the pin by its session's place in the strip; none for a pin of no session.
  void labelPin(platform::maps::AnnotationView& view) const;
  // A list shown before stays, with the failure in a toast; without one the screen says what
  // failed, never that there are no sessions.
  void showLoadFailure(const platform::Error& error);

  int pageNumber_ = 0;
  // The pins this screen put on the map, so that a reload replaces them.
  std::vector<std::shared_ptr<platform::maps::Annotation>> shownPins_;
  bool listShown_ = false;
  std::weak_ptr<LoadFailureView> loadFailure_;
};

}  // namespace keyvant
