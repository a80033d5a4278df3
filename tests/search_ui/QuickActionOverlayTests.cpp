/*
 * Checks the overlay that a long press puts over the results: a dimming view, a bar of action
 * buttons and a copy of the pressed row. The tests build it inside the view of the results tab's
 * grandparent screen, then press buttons or dismiss it and look at frames, tags, hidden flags and
 * opened links. Removal finds the bar and the dimming view by tag, so the tags have to be set as
 * the results list sets them. Much of the work is queued for the next turn of the main queue, and
 * whether a check stands before or after drainMain() is therefore part of what it tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/AlertAction.h"
#include "platform/ui/AnimationLog.h"
#include "platform/ui/Application.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Nib.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/ViewController.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/Constants/SearchKitUtil.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Models/ViewModel/ServiceResultViewModel.h"
#include "search_ui/QuickActions/KeloAppsDeepLinkUtil.h"
#include "search_ui/QuickActions/QuickActionsUtil.h"
#include "search_ui/Views/KSAlertViewController.h"
#include "search_ui/Views/KSLabel.h"
#include "search_ui/Views/QuickActions/LongPressQuickActions.h"
#include "search_ui/Views/QuickActions/LongPressedTableView.h"
#include "search_ui/Views/QuickActions/QuickActionCVCell.h"
#include "search_ui/Views/QuickActions/newQuickActionCell.h"
#include "search_ui/Views/SearchResultsTableCells/SearchResultCell.h"
#include "tests/search_ui/QuickActionRowsFixture.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using searchkit::LongPressQuickActions;
using searchkit::QuickActions;
using searchkit::TableViewController;

// The screens above a results tab: the tab's parent, and the grandparent whose view holds the
// overlay.
struct OverlayScreens {
  // The default initialisers give each OverlayScreens its own pair of controllers. A const one can
  // still be used to build the hierarchy, as only the pointers are const.
  std::shared_ptr<ui::ViewController> grandparent = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::ViewController> parent = std::make_shared<ui::ViewController>();
};

// The animation log is shared by the whole process and one test compares its entire contents, so
// it is cleared on the way in and on the way out.
class QuickActionOverlayTest : public QuickActionRowsFixture {
 protected:
  QuickActionOverlayTest() {
    order({"all", "documents", "quillos", "chartr", "website"});
    ui::AnimationLog::shared().clear();
  }
  ~QuickActionOverlayTest() override { ui::AnimationLog::shared().clear(); }

  // `table` inside `screens`, shown in the key window, and the overlay as the results list puts it
  // up: the dimming view, the bar (tag 200) and the row cell in the grandparent's view.
  void putUpOverlay(const OverlayScreens& screens, const std::shared_ptr<TableViewController>& table,
                    const std::shared_ptr<ui::View>& bar) {
    // The chain grandparent, parent, table has to stand before the overlay goes up, because
    // dismissal works on the view two levels above the tab. The drain lets the screens settle
    // before their views are used.
    screens.grandparent->addChild(screens.parent);
    screens.parent->addChild(table);
    window->setRootViewController(screens.grandparent);
    drainMain();
    const auto holder = screens.grandparent->view();
    // Sets up the dimming view, so it must come before hiddenView is added to the holder.
    table->configureHiddenView();
    holder->addSubview(table->hiddenView);
    bar->setTag(TableViewController::kQuickActionBarTag);
    holder->addSubview(bar);
    // Made visible on purpose: the removal test later expects the cell to be hidden, which would
    // prove nothing if it had been hidden all along.
    table->longPressedSearchResultCell->setHidden(false);
    holder->addSubview(table->longPressedSearchResultCell);
  }

  // The bar of the row in `table`'s first section, with `actions` as the row's.
  static std::shared_ptr<LongPressQuickActions> barFor(
      const std::shared_ptr<TableViewController>& table, int row,
      std::optional<std::vector<QuickActions>> actions = {}) {
    // Building the bar already creates its quickActionData, so the list can be replaced straight
    // away. This has to happen before the collection view lays out its buttons, which are made
    // from that list. When `actions` is left out, the bar keeps its own.
    auto bar =
        std::make_shared<LongPressQuickActions>(ui::Rect(0, 700, 390, 60), ui::IndexPath{0, row}, table);
    if (actions) bar->quickActionData->actions = *actions;
    return bar;
  }
};

TEST_F(QuickActionOverlayTest, TheDimmingViewDimsAboveEverythingAndATapOnItTakesTheOverlayAway) {
  store("documents", 2);
  const auto table = tab("documents");
  const OverlayScreens screens;
  // A plain view serves as the bar, since this test looks at the dimming view and needs just
  // something carrying the bar's tag.
  putUpOverlay(screens, table, std::make_shared<ui::View>());
  const auto& dimming = table->hiddenView;
  EXPECT_FALSE(dimming->isHidden());
  EXPECT_EQ(dimming->layer().zPosition, 999999999);
  EXPECT_EQ(dimming->backgroundColor(), ui::Color::black());
  EXPECT_EQ(dimming->alpha(), 0.4);
  EXPECT_EQ(dimming->tag(), TableViewController::kHiddenViewTag);
  EXPECT_FALSE(dimming->translatesAutoresizingMaskIntoConstraints());

  ASSERT_EQ(dimming->gestureRecognizers().size(), 1u);
  const auto tap = std::dynamic_pointer_cast<ui::TapGestureRecognizer>(dimming->gestureRecognizers().front());
  ASSERT_TRUE(tap);
  // The point is given in window coordinates, so the view's own (1, 1) is converted first. A tap
  // that is not recognised returns false and ends the test here.
  ASSERT_TRUE(tap->recognizeTap(dimming, dimming->convertToWindow({1, 1})));
  drainMain();
  EXPECT_TRUE(dimming->isHidden());
  // Being hidden is not enough: the view must also have left the grandparent's view, so that a
  // lookup by tag finds nothing.
  EXPECT_FALSE(screens.grandparent->view()->viewWithTag(TableViewController::kHiddenViewTag));
}

TEST_F(QuickActionOverlayTest, RemovalFadesThePiecesOutAndLeavesNoViewTaggedForTheOverlay) {
  store("documents", 2);
  const auto table = tab("documents");
  const OverlayScreens screens;
  const auto bar = std::make_shared<ui::View>();
  putUpOverlay(screens, table, bar);
  const auto holder = screens.grandparent->view();
  // A second bar and dimming view, deeper down, from an earlier press.
  const auto stale = std::make_shared<ui::View>();
  holder->addSubview(stale);
  // These sit one level below the holder and share their tags with the current bar and dimming
  // view. viewWithTag returns one view per call, so removal must keep looking until nothing is
  // found; a single lookup per tag would leave one of each pair behind.
  for (const int tag : {TableViewController::kHiddenViewTag, TableViewController::kQuickActionBarTag}) {
    auto old = std::make_shared<ui::View>();
    old->setTag(tag);
    stale->addSubview(old);
  }
  // The copy of the row is owned by the table, while its view hangs in the grandparent's view
  // beside the other pieces. Dismissal has to hide it and take it out of there.
  table->longPressedTabledView = std::make_shared<searchkit::LongPressedTableView>(
      ui::TableViewStyle::plain, "documents", table->sectionModel("documents", 0)->searchResults().at(0));
  const auto copy = table->longPressedTabledView->view();
  holder->addSubview(copy);

  table->dismissQuickActionModalView();
  EXPECT_FALSE(copy->isHidden()) << "queued for the next turn";
  drainMain();
  EXPECT_TRUE(copy->isHidden());
  EXPECT_FALSE(copy->superview());
  EXPECT_TRUE(table->longPressedSearchResultCell->isHidden());
  EXPECT_FALSE(table->longPressedSearchResultCell->superview());
  EXPECT_TRUE(bar->isHidden());
  EXPECT_TRUE(table->hiddenView->isHidden());
  EXPECT_EQ(table->hiddenView->alpha(), 0);
  EXPECT_FALSE(holder->viewWithTag(TableViewController::kHiddenViewTag));
  EXPECT_FALSE(holder->viewWithTag(TableViewController::kQuickActionBarTag));
  // A cross-dissolve of 0.2 seconds without delay, which the log must show twice.
  const auto fade = ui::AnimationRecord{ui::AnimationKind::transition, 0.2, 0,
                                        ui::AnimationOptions::transitionCrossDissolve};
  // The full log is compared, so the number and the order of the animations count too: the 0.3
  // second transition first, then the two fades. Its options are checked as the raw value.
  EXPECT_EQ(ui::AnimationLog::shared().records(),
            (std::vector<ui::AnimationRecord>{
                {ui::AnimationKind::transition, 0.3, 0, static_cast<ui::AnimationOptions>(0x7000000)},
                fade,
                fade}));

  // Without screens above the tab the fades run unseen and the dimming view still goes.
  const auto lone = tab("documents");
  // This tab has no parent, so there is no grandparent view to search or to animate in. Dismissal
  // must cope with that and still hide the dimming view.
  lone->configureHiddenView();
  lone->dismissQuickActionModalView();
  drainMain();
  EXPECT_TRUE(lone->hiddenView->isHidden());
}

TEST_F(QuickActionOverlayTest, TheRowCopyTakesItsContentsSizeBetweenTheTopBarAndTheScreensBottom) {
  store("documents", 1);
  const auto row = tab("documents")->sectionModel("documents", 0)->searchResults().at(0);
  const double screenBottom = ui::Application::shared().screenBounds().maxY();
  // `expected` is a function because the right place can depend on the height, which is not known
  // until the copy has been laid out.
  struct Case {
    std::string what;
    double top;
    std::function<double(double height)> expected;
  };
  // With a height of 100, a copy starting 40 above the screen's bottom runs over by 60 and moves
  // up to end exactly at the bottom. At the other end 110 is the highest place allowed: 60 is
  // pushed down to it, and 110 itself is left alone.
  const std::vector<Case> cases = {
      {"passing the bottom moves up by the overflow", screenBottom - 40,
       [&](double height) { return screenBottom - height; }},
      {"a top edge at 60 moves down to 110", 60, [](double) { return 110.0; }},
      {"a top edge at 110 stays", 110, [](double) { return 110.0; }},
      {"in between it stays", 300, [](double) { return 300.0; }},
  };
  for (const auto& c : cases) {
    // Layout changes the frame, so each case needs a fresh copy that has not been moved yet.
    const auto copy =
        std::make_shared<searchkit::LongPressedTableView>(ui::TableViewStyle::plain, "documents", row);
    const auto view = copy->tableView();
    // The height of 20 is wrong on purpose. That the frame equals the content size afterwards
    // shows that layout did the resizing.
    view->setFrame({0, c.top, 390, 20});
    view->layoutIfNeeded();
    const auto size = view->contentSize();
    EXPECT_NEAR(size.height, 100, 0.001) << c.what;
    EXPECT_EQ(view->frame().size, size) << c.what;
    EXPECT_DOUBLE_EQ(view->frame().minY(), c.expected(size.height)) << c.what;

    // The largest possible value, and so above the 999999999 of the dimming view: the copy must
    // not be dimmed with the rest.
    EXPECT_EQ(view->layer().zPosition, std::numeric_limits<double>::max());
    EXPECT_FALSE(view->allowsSelection() || view->isScrollEnabled() || view->showsVerticalScrollIndicator());
    EXPECT_EQ(view->backgroundColor(), ui::Color::white());
    const auto cell = std::dynamic_pointer_cast<searchkit::SearchResultCell>(view->cellForRow({0, 0}));
    ASSERT_TRUE(cell) << c.what;
    EXPECT_EQ(cell->serviceName, "documents");
    // Four title lines and two subtitle lines are the same limits an expanded row cell gets.
    EXPECT_EQ(cell->resultTitle->numberOfLines(), 4);
    EXPECT_EQ(cell->resultSubtitle->numberOfLines(), 2);
    EXPECT_EQ(cell->accessoryType(), ui::TableViewCellAccessoryType::none);
  }
}

// extraHeight tells how much taller a label gets when its text may wrap: the lines needed, cut off
// at the limit, less the one line already there. Three words of eight letters take 80 points each,
// so no two fit into 100 and they fill three lines, two of them extra. With a limit of two lines
// the same text gives one extra line.
TEST_F(QuickActionOverlayTest, ExtraHeightCountsTheLinesPastTheFirstUpToTheLimitAndNeverLessThanNone) {
  searchkit::KeloSearchKit::sharedInstance()->setResultsHighlightingEnabled(true);
  const auto font = ui::Font::systemFont(20);
  const double line = font.lineHeight();
  // `lines` is the limit, and `expected` is a height in points, written as a multiple of the
  // font's line height.
  struct Case {
    std::string what;
    std::string text;
    // Shown in a smaller font when highlighted.
    std::optional<double> highlightedSize;
    bool withHighlighting;
    int lines;
    double expected;
  };
  // At 20 points a character is 10 points wide: a 100-point label holds 10 characters a line.
  const std::vector<Case> cases = {
      {"an empty label", "", std::nullopt, false, 4, 0},
      {"one line", "one line", std::nullopt, false, 4, 0},
      {"three lines", "aaaaaaaa bbbbbbbb cccccccc", std::nullopt, false, 4, 2 * line},
      {"six lines, at most four", "a1 b2 c3 d4 e5 f6 g7 h8 i9 j10 k11 l12 m13 n14 o15 p16 q17", std::nullopt,
       false, 4, 3 * line},
      {"the subtitle's two", "aaaaaaaa bbbbbbbb cccccccc", std::nullopt, false, 2, line},
      {"a highlighted line shorter than the label's", "one line", 16.0, true, 4, 0},
      {"the highlighted text only when asked", "aaaaaaaa bbbbbbbb", 10.0, false, 4, line},
  };
  for (const auto& c : cases) {
    auto label = searchkit::KSLabel::make<searchkit::KSTitleLabel>(ui::Rect(0, 0, 100, 20));
    label->setFont(font);
    label->setText(c.text);
    // The text is the same but smaller. At 16 points one line is lower than the label's own line,
    // and the negative difference must come out as 0. At 10 points both eight-letter words would
    // fit on one line, so the extra line expected there shows that the label's own font was
    // measured when highlighting was not asked for.
    if (c.highlightedSize) {
      ui::TextAttributes smaller;
      smaller.font = ui::Font::systemFont(*c.highlightedSize);
      label->setAttributedText(ui::AttributedString(c.text, smaller));
    }
    EXPECT_DOUBLE_EQ(LongPressQuickActions::extraHeight(*label, c.lines, c.withHighlighting), c.expected)
        << c.what;
  }
}

TEST_F(QuickActionOverlayTest, TheBarAndActionRowCellsShowTheirImageAndTitleAcrossTheCell) {
  const auto button = searchkit::QuickActionCVCell::make({0, 0, 60, 60});
  // The value a new cell has before the bar gives it an action of its own.
  EXPECT_EQ(button->menuAction, QuickActions::openMoreOptions);
  const auto& image = button->imageview();
  EXPECT_EQ(image->superview(), button);
  EXPECT_EQ(image->backgroundColor(), ui::Color::clear());
  EXPECT_EQ(button->constraints().size(), 4u) << "pinned to the four edges";

  const auto nib = ui::Nib::named(searchkit::newQuickActionCell::kNibName);
  ASSERT_TRUE(nib);
  const auto row = std::dynamic_pointer_cast<searchkit::newQuickActionCell>(nib->instantiate().at(0));
  ASSERT_TRUE(row);
  // The outlets are weak references and the cell's view tree owns the views. `row` therefore has
  // to stay alive while they are used.
  const auto title = row->actionname.lock();
  ASSERT_TRUE(title && row->actionImageView.lock());
  drainMain();
  // An untouched label of the same class supplies the base size, so the check holds whatever that
  // size is. The title is read after the drain, once queued set-up has run.
  const auto plain = searchkit::KSLabel::make<searchkit::KSTitleLabel>();
  EXPECT_EQ(title->font().pointSize(),
            plain->font().pointSize() + searchkit::newQuickActionCell::kTitleFontIncrease);
  EXPECT_EQ(row->constraints().size(), 4u) << "the content view pinned to the four edges";
}

TEST_F(QuickActionOverlayTest, TheBarsButtonsRunTheirHandlersAndOtherActionsGetNoButton) {
  store("documents", 1);
  const auto table = tab("documents");
  // The links expected below go to these apps. The phone call's telprompt: link is expected
  // without a scheme being installed for it.
  for (const auto* scheme : {"kelochat", "kelojabbro", "keloquillodetail", "kelomailto"}) {
    ui::Application::shared().installURLScheme(scheme);
  }
  using Link = searchkit::KeloAppsDeepLinkUtil;
  using Type = Link::QuilloAppActionType;
  // The position in this list is the item number of the button, which the cases below refer to.
  const std::vector<QuickActions> actions = {QuickActions::chatWithJabbro, QuickActions::makeCall,
                                             QuickActions::sendEmail,      QuickActions::replyEmail,
                                             QuickActions::replyAllEmail,  QuickActions::forwardEmail,
                                             QuickActions::copyURL};
  const OverlayScreens screens;
  const auto bar = barFor(table, 0, actions);
  // Seven buttons of 60 points need at least 420, more than the bar's usual 390. The wider frame
  // keeps all of them on screen, and cellForItem can then return each one.
  bar->setFrame({0, 700, 1000, 60});
  putUpOverlay(screens, table, bar);
  // A reference into the bar's own data, so changes made through it, even between presses, are
  // seen by the handlers when they run.
  auto& p = bar->quickActionData->properties;
  p.chatID = "c1";
  p.jabbroMsgTimeStamp = 5;
  p.userKUID = 42;
  p.userDisplayName = "Ann Lee";
  p.phoneNumber = "+49 30 1234";
  p.emailAddress = "ann@kelo.test";
  p.mailAccountID = 1;
  p.mailMessageID = 2;
  p.mailFolderID = 3;
  const auto collection = bar->collectionView();
  collection->layoutIfNeeded();

  // `opened` is just the start of the link, as the mail links go on with parameters that are not
  // of interest here. `before` changes the properties ahead of the press and does nothing by
  // default.
  struct Case {
    int item;
    std::string opened;
    std::function<void()> before = [] {};
  };
  const std::vector<Case> cases = {
      {0, "kelojabbro://chat?c1#5"},
      {0, "kelojabbro://contact?42#Ann", [&p] { p.chatID.clear(); }},
      {1, "telprompt:+49301234"},
      {2, "kelomailto://compose?to="},
      {3, "keloquillodetail://" + Link::actionWord(Type::reply) + "?"},
      {4, "keloquillodetail://" + Link::actionWord(Type::replyAll) + "?"},
      {5, "keloquillodetail://" + Link::actionWord(Type::forward) + "?"},
  };
  // The cases build on each other. With a chat id the chat button opens that chat, chat?c1#5; the
  // second case clears the id, and the same button falls back to the person, contact?42#Ann.
  for (const auto& c : cases) {
    c.before();
    const auto cell =
        std::dynamic_pointer_cast<searchkit::QuickActionCVCell>(collection->cellForItem({0, c.item}));
    ASSERT_TRUE(cell) << c.opened;
    EXPECT_EQ(cell->menuAction, actions[static_cast<std::size_t>(c.item)]);
    EXPECT_EQ(cell->transform(), ui::AffineTransform::scale(-1, 1));
    // Item 0 is looked up twice in this loop and must still have a single icon, so fetching a cell
    // again may not stack another one on top.
    ASSERT_EQ(cell->imageview()->subviews().size(), 1u) << c.opened;
    const auto icon = std::dynamic_pointer_cast<ui::ImageView>(cell->imageview()->subviews().front());
    ASSERT_TRUE(icon && icon->image());
    EXPECT_EQ(icon->image()->renderingMode(), ui::ImageRenderingMode::alwaysTemplate);
    EXPECT_EQ(icon->frame().size, (ui::Size{60, 60}));
    ASSERT_EQ(cell->gestureRecognizers().size(), 1u);
    const auto tap = std::dynamic_pointer_cast<ui::TapGestureRecognizer>(cell->gestureRecognizers().front());
    ASSERT_TRUE(tap && tap->recognizeTap(cell, cell->convertToWindow({30, 30}))) << c.opened;
    drainMain();
    const auto& opened = ui::Application::shared().openedURLs();
    ASSERT_FALSE(opened.empty()) << c.opened;
    // rfind with position 0 can match nowhere but at the start, which makes this a test for a
    // prefix. The opened links are not reset between presses, so the last one is the one to look
    // at.
    EXPECT_EQ(opened.back().absoluteString().rfind(c.opened, 0), 0u) << opened.back().absoluteString();
    EXPECT_TRUE(table->hiddenView->isHidden()) << "the overlay goes first: " << c.opened;
  }
  // Copying is not one of the actions the bar has a button for. The cell is there, since the list
  // has an entry for it, but it gets neither an icon nor a tap handler.
  const auto copy = std::dynamic_pointer_cast<searchkit::QuickActionCVCell>(collection->cellForItem({0, 6}));
  ASSERT_TRUE(copy);
  EXPECT_TRUE(copy->gestureRecognizers().empty());
  EXPECT_TRUE(copy->imageview()->subviews().empty());
}

TEST_F(QuickActionOverlayTest, ExpandingLiftsTheRowCellAndTheBarByTheOverflowAndCollapsingPutsThemBack) {
  store("documents", 1);
  const auto table = tab("documents");
  // `extra` below is worked out from the labels' own fonts, so highlighted text, which may use
  // another one, must stay out of the measuring.
  searchkit::KeloSearchKit::sharedInstance()->setResultsHighlightingEnabled(false);
  const OverlayScreens screens;
  const auto bar = barFor(table, 0, std::vector{QuickActions::expandResultMetaData});
  putUpOverlay(screens, table, bar);
  auto& cell = *table->longPressedSearchResultCell;
  // Six words a line each in a 10-point label: 4 title lines and 2 subtitle lines when expanded.
  cell.resultTitle->setFrame({0, 0, 10, 20});
  cell.resultTitle->setText("one two three four five six");
  cell.resultSubtitle->setFrame({0, 0, 10, 20});
  cell.resultSubtitle->setText("one two three");
  // Going from one line to four adds three title lines, and going from one to two adds one
  // subtitle line.
  const double extra = 3 * cell.resultTitle->font().lineHeight() + cell.resultSubtitle->font().lineHeight();
  const double screenBottom = ui::Application::shared().screenBounds().maxY();
  // Chosen so that the expanded cell runs over by exactly 40: the collapsed cell ends at
  // screenBottom + 40 - extra, and growing by `extra` takes it to screenBottom + 40.
  const ui::Rect placed{0, screenBottom + 40 - 72 - extra, 390, 72};
  cell.setFrame(placed);
  // Collapsing puts the cell back to this rectangle, so it must be set before the first press.
  table->restoreQuickActionModalViewRect = placed;
  const ui::Rect barFrame{0, 500, 390, 60};
  bar->setFrame(barFrame);
  const auto collection = bar->collectionView();
  collection->layoutIfNeeded();
  const auto button = collection->cellForItem({0, 0});
  ASSERT_TRUE(button && button->gestureRecognizers().size() == 1);
  // Does not drain the main queue, so a test can look at the state between the press and the next
  // turn.
  const auto press = [&] {
    std::dynamic_pointer_cast<ui::TapGestureRecognizer>(button->gestureRecognizers().front())
        ->recognizeTap(button, button->convertToWindow({30, 30}));
  };

  press();
  EXPECT_EQ(cell.resultTitle->numberOfLines(), 4);
  EXPECT_EQ(cell.resultSubtitle->numberOfLines(), 2);
  EXPECT_DOUBLE_EQ(cell.frame().height(), 72 + extra);
  EXPECT_DOUBLE_EQ(cell.frame().maxY(), screenBottom) << "lifted by the overflow";
  // The bar remembers how far the cell was lifted. It rises by the same 40, from 500 to 460, and
  // collapsing uses the value up and sets it back to 0.
  EXPECT_DOUBLE_EQ(bar->diff, 40);
  EXPECT_EQ(bar->frame(), barFrame) << "the bar follows on the next turn";
  drainMain();
  EXPECT_DOUBLE_EQ(bar->frame().minY(), barFrame.minY() - 40);
  // False after the press that expanded the row, and true after the one that collapsed it. Take
  // care not to read the flag as the row's current state.
  EXPECT_FALSE(bar->isExpanded);

  press();
  // No drain comes before these checks: collapsing moves the bar back at once, whereas expanding
  // moves it on the next turn.
  EXPECT_EQ(bar->frame(), barFrame);
  EXPECT_EQ(bar->diff, 0);
  EXPECT_EQ(cell.frame(), placed);
  EXPECT_EQ(cell.resultTitle->numberOfLines(), 1);
  EXPECT_EQ(cell.resultSubtitle->numberOfLines(), 1);
  EXPECT_TRUE(bar->isExpanded);

  // Room enough below: nothing is lifted.
  cell.setFrame({0, 100, 390, 72});
  // Starting at 100, the expanded cell ends at 172 + extra, short of the screen's bottom. The
  // overflow is then nothing, so neither the cell nor the bar may move.
  press();
  drainMain();
  EXPECT_DOUBLE_EQ(cell.frame().minY(), 100);
  EXPECT_EQ(bar->diff, 0);
  EXPECT_EQ(bar->frame(), barFrame);
}

TEST_F(QuickActionOverlayTest, MoreOptionsListTheRowsServiceActionsThenCancelOverTheRow) {
  using I18N = searchkit::I18NUtil::QuickActions;
  const auto inApp = [](const std::string& service) {
    return I18N::OpenInKeloParentApp_Prefix() + searchkit::SearchKitUtil::getServiceDisplayName(service);
  };
  struct Case {
    std::string service;
    std::vector<std::string> titles;
  };
  // The titles leave out cancel, which is added during the check. The vaulto row has no further
  // options, yet its sheet still comes up, with cancel alone.
  const std::vector<Case> cases = {
      {"documents", {inApp("documents")}}, {"quillos", {I18N::OpenInSameApp(), inApp("quillos")}},
      {"chartr", {inApp("chartr")}},       {"website", {I18N::OpenInSameApp()}},
      {"lorra", {I18N::OpenInSameApp()}},  {"vaulto", {}},
  };
  for (const auto& c : cases) {
    store(c.service, 1);
    const auto table = tab(c.service);
    const OverlayScreens screens;
    const auto bar = barFor(table, 0, std::vector{QuickActions::openMoreOptions});
    putUpOverlay(screens, table, bar);
    // The sheet is already presented when this returns, so its title and anchor can be checked at
    // once. The overlay is taken away a little later, which is why that check waits for the drain.
    const auto sheet = bar->showMoreOptions();
    ASSERT_TRUE(sheet && sheet->cancelText) << c.service;
    std::vector<std::string> titles;
    for (const auto& action : sheet->actions()) titles.push_back(action->title().value_or(""));
    // Copied because the case is const. Cancel goes last, after the service's own actions.
    auto expected = c.titles;
    expected.push_back(*sheet->cancelText);
    EXPECT_EQ(titles, expected) << c.service;
    EXPECT_EQ(sheet->title(), I18N::MoreOptionsTitle());
    EXPECT_EQ(table->presentedViewController(), sheet) << c.service;
    const auto row = table->tableView()->cellForRow({0, 0});
    EXPECT_EQ(sheet->popoverPresentationController().sourceView.lock(), row) << c.service;
    EXPECT_EQ(sheet->popoverPresentationController().sourceRect, row->bounds());
    drainMain();
    EXPECT_TRUE(table->hiddenView->isHidden()) << "the overlay goes once the sheet shows: " << c.service;

    // The check for an empty list comes first because front() may not be called on one, and
    // vaulto's is empty. Where the row can be opened in the same app, that action is tapped and
    // must reach the table as exactly one tap on {0, 0}.
    if (!c.titles.empty() && c.titles.front() == I18N::OpenInSameApp()) {
      ASSERT_TRUE(ui::ScreenDriver().tapAlertAction(I18N::OpenInSameApp()));
      drainMain();
      EXPECT_EQ(table->taps, (std::vector<RecordingTable::Tap>{{{0, 0}, false}})) << c.service;
    } else {
      // Nothing was tapped here, so the sheet has to be closed by hand before the next service's
      // turn.
      sheet->dismiss(false);
      drainMain();
    }
  }
  // The console may hold other lines as well, so it is enough that one of them contains the
  // message.
  const auto lines = consoleLines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("No more options for the service vaulto") != std::string::npos;
  }));
}

}  // namespace
}  // namespace searchkittest
