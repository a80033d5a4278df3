/*
 * Shows the current account's sessions as pins on a map and cards in a strip, both drawn from
 * arraySessions. loadView builds the views; viewDidAppear places them and calls fetchAllSessions,
 * whose answer either fills arraySessions and runs reloadUI or ends in showLoadFailure. Choosing a
 * card selects its pin through didSelectItem, and choosing a pin zooms and scrolls the strip
 * through didSelect. Pins find their session by ID and take their number from its place in
 * arraySessions, so that vector has to change before the views are redrawn. Sign-outs from a card
 * or from the list screen meet in removeSignedOut.
 */
#include "app/PVSessionsMapController.h"

#include <algorithm>

#include "app/LoadFailureView.h"
#include "app/PVSession.h"
#include "app/PVSessionListViewController.h"
#include "app/ChangesUnderWay.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVSessionAPIHandler.h"
#include "app/PVSessionAnnotation.h"
#include "app/PVSessionCollectionViewCell.h"
#include "app/PVUIUtil.h"
#include "app/SessionSignOut.h"
#include "app/PercentDrivenInteractor.h"
#include "app/UIViewControllerExtension.h"
#include "app/UIViewExtension.h"
#include "app/Utils/Localized.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/PropertyValue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AnimationView.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;
namespace maps = platform::maps;

// reloadUI reads this flag before it starts the coach mark and didEnd sets it, so a changed key
// would show the hint again to users who have already seen it.
constexpr const char* kSessionsCoachFlag = "Coach_Sessions_List_Icon";
constexpr const char* kPinIdentifier = "annotation";
// Marks the number label on a pin so that labelPin can find the one it added earlier and take it
// off.
constexpr int kPinLabelTag = 1;
constexpr double kPinFontSize = 10;
// loadView and placeClearOfBars both cut this height off the bottom for the strip and leave the
// map what lies above it.
constexpr double kStripHeight = 120;
constexpr const char* kComingSoonAnimation = "ComingSoon";

}  // namespace

PVSessionsMapController::PVSessionsMapController() : interactor(std::make_shared<PercentDrivenInteractor>()) {}

// Gives every view a first frame that takes no account of bars; placeClearOfBars corrects the map,
// the strip and the list button once the screen appears. The members are weak, so it is the view
// tree that keeps these views alive after this method returns.
void PVSessionsMapController::loadView() {
  ui::ViewController::loadView();
  const auto root = view();
  const auto bounds = root->bounds();
  auto map = std::make_shared<maps::MapView>(ui::Rect{0, 0, bounds.width(), bounds.height() - kStripHeight});
  auto strip = std::make_shared<ui::CollectionView>(ui::Rect{0, bounds.height() - kStripHeight, bounds.width(), kStripHeight},
                                                    std::make_shared<ui::CollectionViewFlowLayout>());
  strip->collectionViewLayout()->scrollDirection = ui::ScrollDirection::horizontal;
  strip->collectionViewLayout()->itemSize = {PVSessionCollectionViewCell::kCardWidth, PVSessionCollectionViewCell::kCardHeight};
  strip->registerCell(PVSessionCollectionViewCell::kReuseIdentifier,
                      [] { return std::make_shared<PVSessionCollectionViewCell>(); });
  strip->setDataSource(sharedAs<PVSessionsMapController>());
  strip->setDelegate(sharedAs<PVSessionsMapController>());
  auto list = std::make_shared<ui::Button>(ui::Rect{bounds.width() - 64, 20, 44, 44});
  list->setImage(ui::Image::named("session_list"));
  list->setAccessibilityIdentifier("buttonList");
  list->addTarget(sharedAs<PVSessionsMapController>(), &PVSessionsMapController::listClicked, ui::ControlEvent::touchUpInside);
  auto empty = std::make_shared<ui::ImageView>(ui::Image::named("no_session"));
  // Centred across and a third of the way down: on a screen 390 wide, x is (390 - 120) / 2 = 135.
  empty->setFrame({(bounds.width() - 120) / 2, bounds.height() / 3, 120, 120});
  auto comingSoon = std::make_shared<ui::View>(ui::Rect{0, 0, bounds.width(), 200});
  comingSoon->setHidden(true);
  auto animation = std::make_shared<ui::View>(ui::Rect{0, 0, bounds.width(), 120});
  // The coming-soon animation waits in its holder; the block never shows, so it never plays.
  auto comingSoonAnimation = std::make_shared<ui::AnimationView>(kComingSoonAnimation);
  comingSoonAnimation->setFrame(animation->bounds());
  animation->addSubview(comingSoonAnimation);
  auto comingTitle = std::make_shared<ui::Label>(ui::Rect{20, 120, bounds.width() - 40, 30});
  auto comingSubtitle = std::make_shared<ui::Label>(ui::Rect{20, 150, bounds.width() - 40, 30});
  for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{animation, comingTitle, comingSubtitle}) {
    comingSoon->addSubview(part);
  }
  // The order is the stacking order: the map goes in first because the list button lies over its
  // top right corner and has to stay visible and tappable.
  for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{map, strip, list, empty, comingSoon}) {
    root->addSubview(part);
  }
  auto failure = LoadFailureView::make({20, bounds.height() / 3, bounds.width() - 40, LoadFailureView::kHeight});
  root->addSubview(failure);
  loadFailure_ = failure;
  registerOutlet("mapView", map);
  registerOutlet("collectionSessions", strip);
  registerOutlet("buttonList", list);
  registerOutlet("imageNoSession", empty);
  imageNoSession = empty;
  buttonList = list;
  viewAnimation = comingSoon;
  viewLottieAnimation = animation;
  labelComingSoon_title = comingTitle;
  labelComingSoon_subtitle = comingSubtitle;
  collectionSessions = strip;
  mapView = map;
}

void PVSessionsMapController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  setTitle(Localized::string("Sessions_title"));
  // The labels are converted to View pointers because a braced list in a range-for needs one
  // element type. A view that is already gone gives null and is skipped.
  for (const auto& hidden : {viewLottieAnimation.lock(), std::shared_ptr<ui::View>(labelComingSoon_title.lock()),
                             std::shared_ptr<ui::View>(labelComingSoon_subtitle.lock())}) {
    if (hidden) hidden->setHidden(true);
  }
  if (const auto map = mapView.lock()) {
    map->setDelegate(sharedAs<PVSessionsMapController>());
    map->setHidden(false);
  }
  if (const auto list = buttonList.lock()) list->setHidden(false);
  if (const auto strip = collectionSessions.lock()) strip->setShowsHorizontalScrollIndicator(true);
}

void PVSessionsMapController::viewDidAppear(bool animated) {
  ui::ViewController::viewDidAppear(animated);
  placeClearOfBars();
  fetchAllSessions();
}

// Works out the frames from the bars as they are now. With a view 800 high and a visible tab bar
// of 50, the strip starts at 800 - 50 - 120 = 630 and the map fills the 630 above it; a missing or
// hidden tab bar counts as 0, which moves the strip down to 680.
void PVSessionsMapController::placeClearOfBars() {
  const auto tabs = tabBarController();
  const auto bar = tabs ? tabs->tabBar() : nullptr;
  const double covered = bar && !bar->isHidden() ? bar->frame().height() : 0;
  const auto bounds = view()->bounds();
  const double stripTop = bounds.height() - covered - kStripHeight;
  if (const auto strip = collectionSessions.lock()) strip->setFrame({0, stripTop, bounds.width(), kStripHeight});
  if (const auto map = mapView.lock()) map->setFrame({0, 0, bounds.width(), stripTop});
  const auto stack = navigationController();
  // The list button keeps 20 points below the navigation bar, or below the top edge when there is
  // no bar or it is hidden.
  const double barBottom = stack && !stack->isNavigationBarHidden() ? ui::NavigationBar::kHeight : 0;
  if (const auto list = buttonList.lock()) list->setFrame({bounds.width() - 64, barBottom + 20, 44, 44});
}

void PVSessionsMapController::viewWillDisappear(bool animated) {
  ui::ViewController::viewWillDisappear(animated);
  // reloadUI starts the coach mark only while this array is empty, so emptying it here lets the
  // hint come back on a later appearance if didEnd has not yet set the flag.
  coachMarksAssetsArray.clear();
  coachMarksController.stop();
}

// Loads the sessions under a loading overlay. The callback holds the screen weakly, so a screen
// closed meanwhile is not kept alive for the answer, and it checks the account ID that comes back
// with the reply before it touches anything.
void PVSessionsMapController::fetchAllSessions() {
  const auto overlay = PVUIUtil::shared()->showLoadingScreen(view());
  PVSessionAPIHandler::shared()->getSessions(
      ChangesUnderWay::currentKuid(),
      [weak = std::weak_ptr(sharedAs<PVSessionsMapController>()), overlay](
          std::vector<std::shared_ptr<PVSession>> sessions, std::optional<platform::Error> error,
          const std::string& kuid) {
        // The overlay goes first, ahead of each early return below, or it would stay up after a
        // failure or a change of account.
        PVUIUtil::shared()->removeLoadingScreen(overlay);
        // Another account's screens show now: these sessions are not theirs.
        const auto screen = PVUserHandler::isCurrentKUID(kuid) ? weak.lock() : nullptr;
        if (!screen) return;
        if (error) return screen->showLoadFailure(*error);
        // From here on a failed fetch leaves the list in place and is reported over it; see
        // showLoadFailure.
        screen->listShown_ = true;
        if (const auto failure = screen->loadFailure_.lock()) failure->setHidden(true);
        // The strip is shown again here because reloadUI sets the visibility of the map, the list
        // button and the empty image but not that of the strip, which showLoadFailure may have
        // hidden.
        if (const auto strip = screen->collectionSessions.lock()) strip->setHidden(false);
        // Replaced before reloadUI, since the cards, the pins and their numbers are all read from
        // this vector.
        screen->arraySessions = std::move(sessions);
        screen->reloadUI();
      });
}

void PVSessionsMapController::showLoadFailure(const platform::Error& error) {
  if (listShown_) return UIViewControllerExtension::showFailure(sharedAs<PVSessionsMapController>(), error);
  // The empty image is hidden along with the rest, as it would claim that the account has no
  // sessions when that is not known.
  for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{
           mapView.lock(), collectionSessions.lock(), buttonList.lock(), imageNoSession.lock()}) {
    if (part) part->setHidden(true);
  }
  const auto failure = loadFailure_.lock();
  if (!failure) return;
  // The retry runs the whole fetch again; a success then hides this view and brings the others
  // back.
  failure->show(Localized::string("Sessions_loadFailure"), UIViewControllerExtension::failureReason(error),
                [weak = std::weak_ptr(sharedAs<PVSessionsMapController>())] {
                  if (const auto screen = weak.lock()) screen->fetchAllSessions();
                });
}

void PVSessionsMapController::listClicked() { performSegue("PVSessionListViewController", {}); }

// Hands the list screen the sessions loaded here, so both start from the same set. A segue to any
// other kind of screen passes through unchanged.
void PVSessionsMapController::prepare(ui::StoryboardSegue& segue, const std::any&) {
  const auto list = std::dynamic_pointer_cast<PVSessionListViewController>(segue.destination());
  if (!list) return;
  list->arrayAllSessions = arraySessions;
  // The list closes over this screen without it appearing again, which would fetch anew.
  list->didSignOutSession = [weak = std::weak_ptr(sharedAs<PVSessionsMapController>())](const auto& session) {
    if (const auto screen = weak.lock()) screen->removeSignedOut(session);
  };
}

int PVSessionsMapController::numberOfItems(ui::CollectionView&, int) { return static_cast<int>(arraySessions.size()); }

std::shared_ptr<ui::CollectionViewCell> PVSessionsMapController::cellForItem(ui::CollectionView& collectionView,
                                                                            const ui::IndexPath& indexPath) {
  const auto index = static_cast<std::size_t>(indexPath.row);
  const auto card = std::dynamic_pointer_cast<PVSessionCollectionViewCell>(
      collectionView.dequeueReusableCell(PVSessionCollectionViewCell::kReuseIdentifier, indexPath));
  // A row outside the vector gets a blank cell instead of a read past the end. The strip may still
  // ask for a row that a sign-out has just removed.
  if (!card || indexPath.row < 0 || index >= arraySessions.size()) return std::make_shared<ui::CollectionViewCell>();
  card->setSession(arraySessions[index]);
  card->sessionDelegate = sharedAs<PVSessionsMapController>();
  // Set on each pass because cards are reused: one that showed a running sign-out may now stand
  // for another session.
  SessionSignOut::showWhetherSigningOut(*arraySessions[index], card->contentView());
  UIViewExtension::dropShadow(*card->contentView());
  return card;
}

// Brings the card into view and selects its pin on the map. reloadUI also calls this directly, to
// start with the first session.
void PVSessionsMapController::didSelectItem(ui::CollectionView& collectionView, const ui::IndexPath& indexPath) {
  collectionView.scrollToItem(indexPath);
  const auto index = static_cast<std::size_t>(indexPath.row);
  if (indexPath.row < 0 || index >= arraySessions.size()) return;
  // A session without an annotation has no pin, so its card is scrolled to and the map stays as it
  // is.
  if (const auto annotation = arraySessions[index]->annotation; annotation && mapView.lock()) {
    mapView.lock()->selectAnnotation(annotation, true);
  }
}

void PVSessionsMapController::willBeginDragging(ui::ScrollView&) { platform::Console::log("begin"); }

void PVSessionsMapController::zoomSession(maps::LocationCoordinate2D sessionCoordinates) {
  if (const auto map = mapView.lock()) map->setRegion({sessionCoordinates, kRegionMeters, kRegionMeters}, false);
}

// The way back from map to strip. A pin that belongs to no session in arraySessions changes
// neither the zoom nor the strip.
void PVSessionsMapController::didSelect(maps::MapView&, maps::AnnotationView& view) {
  const auto annotation = view.annotation();
  if (!annotation) return;
  const auto index = indexOf(annotation);
  if (!index) return;
  zoomSession(annotation->coordinate());
  // Only scrolls. Going through didSelectItem would ask the map to select the same pin again.
  if (const auto strip = collectionSessions.lock()) strip->scrollToItem(ui::IndexPath{0, *index});
}

std::shared_ptr<maps::AnnotationView> PVSessionsMapController::viewFor(maps::MapView& map,
                                                                       const std::shared_ptr<maps::Annotation>& annotation) {
  auto pin = map.dequeueReusableAnnotationView(kPinIdentifier);
  if (pin) {
    // A pin from the reuse queue already has its image and callout setting, so only the annotation
    // changes.
    pin->setAnnotation(annotation);
  } else {
    pin = std::make_shared<maps::AnnotationView>(annotation, kPinIdentifier);
    pin->setCanShowCallout(true);
    pin->setImage(ui::Image::named("map_shield"));
  }
  // A reused pin gets its new number too.
  labelPin(*pin);
  return pin;
}

// Writes the session's place, counted from 1, on the pin: the session at index 0 reads "1". A
// session without a location still takes up a number, so if the second of three has no annotation,
// the map shows 1 and 3, in line with the cards.
void PVSessionsMapController::labelPin(maps::AnnotationView& view) const {
  // Removed before the lookup, so that a reused pin neither stacks two numbers nor keeps an old
  // one when its annotation has no session.
  if (const auto old = view.viewWithTag(kPinLabelTag)) old->removeFromSuperview();
  const auto index = indexOf(view.annotation());
  if (!index) return;
  auto label = std::make_shared<ui::Label>(view.bounds());
  label->setTag(kPinLabelTag);
  label->setTextColor(ui::Color::white());
  label->setTextAlignment(ui::TextAlignment::center);
  label->setFont(ui::Font::systemFont(kPinFontSize));
  label->setText(std::to_string(*index + 1));
  view.addSubview(label);
}

// Returns the zero-based place of the pin's session, or nothing when the annotation is null, is
// not a PVSessionAnnotation, or names a session that is no longer in the vector.
std::optional<int> PVSessionsMapController::indexOf(const std::shared_ptr<maps::Annotation>& annotation) const {
  const auto pin = std::dynamic_pointer_cast<PVSessionAnnotation>(annotation);
  if (!pin) return std::nullopt;
  const auto found = std::find_if(arraySessions.begin(), arraySessions.end(),
                                  [&](const auto& session) { return session->ID == pin->sessionID; });
  if (found == arraySessions.end()) return std::nullopt;
  return static_cast<int>(found - arraySessions.begin());
}

// Redraws map and strip from arraySessions. All pins are taken off and added again, not just the
// changed ones, because one removal shifts the numbers of those behind it: without the first of
// three sessions, 2 and 3 become 1 and 2.
void PVSessionsMapController::reloadUI() {
  const auto map = mapView.lock();
  if (map) {
    // Pins of sessions since signed out or fetched anew must not pile up.
    for (const auto& pin : shownPins_) map->removeAnnotation(pin);
    shownPins_.clear();
    for (const auto& session : arraySessions) {
      if (!session->annotation) continue;
      map->addAnnotation(session->annotation);
      // Remembered apart from the sessions, because by the next reload arraySessions may hold
      // other objects and these pins could not be found through it.
      shownPins_.push_back(session->annotation);
    }
  }
  const bool hasSessions = !arraySessions.empty();
  if (const auto empty = imageNoSession.lock()) empty->setHidden(hasSessions);
  if (map) map->setHidden(!hasSessions);
  if (const auto list = buttonList.lock()) list->setHidden(!hasSessions);
  const auto strip = collectionSessions.lock();
  // An empty strip too, so that no card of a signed-out session stays.
  if (strip) strip->reloadData();
  if (!hasSessions) return;
  // Starts on the first session, after reloadData so that the strip already knows its items.
  if (strip) didSelectItem(*strip, ui::IndexPath{0, 0});
  // The hint is skipped once didEnd has recorded it, and also while one is already set up, so a
  // reload after a sign-out does not start it twice.
  if (platform::UserDefaults::standard().boolForKey(kSessionsCoachFlag) || !coachMarksAssetsArray.empty()) return;
  const auto self = sharedAs<PVSessionsMapController>();
  coachMarksAssets::prepareOverlay(coachMarksController, self, self);
  // Filled before start, as the controller takes the count and the content of its marks from this
  // array through numberOfCoachMarks and coachMarkAt.
  coachMarksAssetsArray.push_back({buttonList.lock(), Localized::string("Coach_Session_listView_title"),
                                   Localized::string("Coach_Session_listView_subtitle")});
  coachMarksController.start(view());
}

// The callback keeps its own hold on the session, which stays valid even if a fetch replaces
// arraySessions before the user has answered.
void PVSessionsMapController::didTapDeleteSession(const std::shared_ptr<PVSession>& session,
                                                  const std::shared_ptr<ui::View>& forView) {
  SessionSignOut::confirm(sharedAs<PVSessionsMapController>(), session, forView,
                          [weak = std::weak_ptr(sharedAs<PVSessionsMapController>()), session] {
                            if (const auto screen = weak.lock()) screen->removeSignedOut(session);
                          });
}

// Callbacks from the cards and from the list screen both end here. A session that is already gone,
// for instance after a new fetch, changes nothing.
void PVSessionsMapController::removeSignedOut(const std::shared_ptr<PVSession>& session) {
  // Compared by value and not by pointer: a fetch in the meantime may have put a new object for
  // the same session in the vector.
  const auto found = std::find_if(arraySessions.begin(), arraySessions.end(), [&](const auto& each) { return *each == *session; });
  if (found == arraySessions.end()) return;
  if (const auto map = mapView.lock(); map && session->annotation) {
    const auto& pins = map->annotations();
    const bool placed =
        std::any_of(pins.begin(), pins.end(), [&](const auto& pin) { return pin->coordinate() == session->coordinates; });
    // Taken off only if some pin stands at the session's coordinates; reloadUI then clears
    // whatever else is listed in shownPins_.
    if (placed) map->removeAnnotation(session->annotation);
  }
  arraySessions.erase(found);
  reloadUI();
}

int PVSessionsMapController::numberOfCoachMarks(ui::CoachMarksController&) {
  return static_cast<int>(coachMarksAssetsArray.size());
}

ui::CoachMark PVSessionsMapController::coachMarkAt(ui::CoachMarksController&, int index) {
  // at() throws for an index outside the array, so the count given by numberOfCoachMarks has to
  // come from this same array.
  return coachMarksAssetsArray.at(static_cast<std::size_t>(index)).coachMark(view()->bounds().width());
}

// Records the hint as seen whether it was finished or skipped, since the second argument is not
// looked at.
void PVSessionsMapController::didEnd(ui::CoachMarksController&, bool) {
  platform::UserDefaults::standard().set(platform::PropertyValue(true), kSessionsCoachFlag);
}

}  // namespace keyvant
