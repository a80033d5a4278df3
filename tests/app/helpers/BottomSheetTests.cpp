/*
 * Presents an option sheet over a root screen and checks what it shows and how it answers taps.
 * The fixture registers the storyboard scenes and two icons, showSheet presents a sheet and
 * returns it, and the tests then read its views or tap through the screen driver. A recording
 * delegate keeps what each tap on a row reported. The delegate and the root screen are shared
 * fixture state that showSheet reads, so a test that needs another one has to replace it before it
 * calls showSheet.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/PVBottomSheetCell.h"
#include "app/PVBottomSheetController.h"
#include "app/PVBottomSheetDelegate.h"
#include "app/PVView.h"
#include "app/UIColorExtension.h"
#include "app/UIViewControllerExtension.h"
#include "app/UIViewExtension.h"
#include "platform/ui/AnimationLog.h"
#include "platform/ui/AssetCatalog.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/StoryboardRegistry.h"
#include "platform/ui/TableView.h"
#include "tests/app/helpers/HelpersFixture.h"

namespace {

namespace ui = platform::ui;
using keyvant::PVBottomSheetCell;
using keyvant::PVBottomSheetController;
using keyvant::UIViewControllerExtension;
using Images = std::optional<std::vector<std::string>>;

// Remembers each tapped row with the row that showed the tick at that moment, and closes the
// sheet when told to.
class RecordingSheetDelegate : public keyvant::PVBottomSheetDelegate {
 public:
  // One reported tap. An empty tickedRow means that no row showed the tick when the delegate was
  // called.
  struct Selection {
    int index;
    std::optional<int> tickedRow;
    std::string context;

    // Lets a test compare the whole list of selections with one expectation.
    bool operator==(const Selection&) const = default;
  };

  explicit RecordingSheetDelegate(bool closesSheet) : closesSheet_(closesSheet) {}

  // Walks the table's cells to find the tick, so it records what is on screen and not what the
  // controller's selectedIndex says. If several rows showed the tick, the last one would be kept.
  // The sheet's userInfo must hold a std::string, or any_cast throws.
  void didSelectOptions(const std::shared_ptr<PVBottomSheetController>& viewController, int index) override {
    std::optional<int> ticked;
    const auto table = viewController->tableOptions.lock();
    // A table that no longer exists skips the loop and leaves ticked empty.
    for (int row = 0; table && row < table->numberOfRows(0); ++row) {
      const auto cell = std::dynamic_pointer_cast<PVBottomSheetCell>(table->cellForRow({0, row}));
      // A row whose cell is missing or of another type is passed over. The tick itself is locked
      // without a check, so its outlet must be connected.
      if (cell && !cell->imageTick.lock()->isHidden()) ticked = row;
    }
    // Stored before the sheet is dismissed, while the controller still shows the state the tap
    // left.
    selections.push_back({index, ticked, std::any_cast<std::string>(viewController->userInfo)});
    if (closesSheet_) viewController->dismiss(true);
  }

  std::vector<Selection> selections;

 private:
  bool closesSheet_;
};

class BottomSheets : public helperstest::HelpersFixture {
 protected:
  // The base fixture has already reset the UI environment when this body runs, so the scenes and
  // icons registered here last for the test. The root is replaced by one that the storyboard made,
  // because a root built directly gets no sheet, as the last test shows.
  BottomSheets() {
    auto& registry = ui::StoryboardRegistry::shared();
    registry.registerScene("Main", "Devices",
                           [](const ui::Storyboard&) { return std::make_shared<ui::ViewController>(); });
    registry.registerScene("Main", PVBottomSheetController::kSceneIdentifier,
                           [](const ui::Storyboard&) { return std::make_shared<PVBottomSheetController>(); });
    showRoot(ui::Storyboard::named("Main")->instantiateViewController("Devices"));
    for (const auto* name : {"edit_icon", "delete_icon"}) {
      ui::AssetCatalog::shared().registerImage(ui::Image::make(name, {24, 24}));
    }
  }

  // Returns null when the root presents nothing or presents a screen of another type, so a test
  // can assert on the result before it uses the sheet.
  std::shared_ptr<PVBottomSheetController> showSheet(const std::string& title,
                                                     std::vector<std::string> options,
                                                     Images images = std::nullopt,
                                                     std::optional<int> selected = std::nullopt,
                                                     std::optional<std::string> tint = std::nullopt) {
    // The context is wrapped in a std::string because the delegate's any_cast needs exactly that
    // type; a bare literal would be stored as a const char*.
    UIViewControllerExtension::showBottomSheet(root, title, delegate, options, images,
                                               std::string("device 7"), selected, tint);
    // Work queued on the main queue has to finish before the presented controller is read.
    drainMain();
    return std::dynamic_pointer_cast<PVBottomSheetController>(root->presentedViewController());
  }
  // Gives null when the table has no sheet cell at this index. The table outlet is locked without
  // a check, so the sheet must still own its table.
  static std::shared_ptr<PVBottomSheetCell> row(const PVBottomSheetController& sheet, int index) {
    return std::dynamic_pointer_cast<PVBottomSheetCell>(sheet.tableOptions.lock()->cellForRow({0, index}));
  }
  // Each cell has a tick view, and its hidden flag is what tells the selected row from the others.
  static bool showsTick(const PVBottomSheetController& sheet, int index) {
    return !row(sheet, index)->imageTick.lock()->isHidden();
  }

  // Owned by the fixture, so the recorded selections can still be read after the sheet has closed.
  // By default it leaves the sheet open.
  std::shared_ptr<RecordingSheetDelegate> delegate = std::make_shared<RecordingSheetDelegate>(false);
};

// Both heights are expected constraint constants in points. The table's follows from the options
// alone: 3 options give 3 × 60 = 180, with or without a title.
struct HeightCase {
  std::string title;
  int optionCount;
  double titleHeight;
  double tableHeight;
};

class BottomSheetHeights : public BottomSheets, public testing::WithParamInterface<HeightCase> {};

TEST_P(BottomSheetHeights, GrowSixtyPointsPerOptionBelowTheTitleRow) {
  const auto& height = GetParam();
  const auto sheet = showSheet(height.title, std::vector<std::string>(height.optionCount, "Option"));
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->titleLabelHeight.lock()->constant(), height.titleHeight);
  EXPECT_EQ(sheet->tableHeight.lock()->constant(), height.tableHeight);
  EXPECT_EQ(sheet->labelTitle.lock()->text(), height.title);
  const auto card = sheet->contentView.lock();
  // With the lower edge fixed at 844, more options move the card's top up.
  EXPECT_EQ(card->frame().maxY(), 844) << "the card sits at the bottom";
  EXPECT_EQ(sheet->tableOptions.lock()->frame().height(), height.tableHeight);
}

// An empty title shrinks its row from 60 to 5 points and leaves the table at 180. Five options
// need 300 points, which still fit on the screen, so the table's frame equals its constraint.
INSTANTIATE_TEST_SUITE_P(Sheets, BottomSheetHeights,
                         testing::Values(HeightCase{"Actions", 3, 60, 180}, HeightCase{"", 3, 5, 180},
                                         HeightCase{"Add account", 1, 60, 60},
                                         HeightCase{"Select", 5, 60, 300}));

TEST_F(BottomSheets, AppearAtOnceOverTheScreenWithOneRoundedCorner) {
  // Drops whatever was logged before, so that an empty log afterwards speaks for this presentation
  // alone.
  ui::AnimationLog::shared().clear();
  const auto sheet = showSheet("Actions", {"Rename", "Remove"});
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->modalPresentationStyle(), ui::ModalPresentationStyle::overFullScreen);
  EXPECT_TRUE(ui::AnimationLog::shared().records().empty());
  // The presenting screen stays in the window beneath the sheet; a style that removed it would
  // leave this view without a window.
  EXPECT_TRUE(root->view()->window());
  const auto& card = sheet->contentView.lock()->layer();
  EXPECT_EQ(card.cornerRadius, 20);
  EXPECT_EQ(card.maskedCorners, keyvant::RectCorner::topRight);
  EXPECT_EQ(driver.visibleTexts(), (std::vector<std::string>{"Actions", "Rename", "Remove"}));
}

// A tint is passed as well, to show that a colour alone doesn't bring the icon column back.
TEST_F(BottomSheets, WithoutImagesShowNoIconColumn) {
  const auto sheet = showSheet("Actions", {"Rename", "Remove"}, std::nullopt, std::nullopt, "EEEBFF");
  for (int index = 0; index < 2; ++index) {
    const auto cell = row(*sheet, index);
    EXPECT_FALSE(cell->imageIcon.lock()->image());
    EXPECT_EQ(cell->imageWidthConstraint.lock()->constant(), 0);
    EXPECT_EQ(cell->titleLeadingConstraint.lock()->constant(), 0);
    // With the icon's width and the title's leading gap both at 0, the title starts where the icon
    // would.
    EXPECT_EQ(cell->labelTitle.lock()->frame().minX(), cell->imageIcon.lock()->frame().minX());
  }
}

// The tint has a leading # here and none in the expected colour, and both spellings must give the
// same result. The tint fills the icon's background, while the template image itself is drawn in
// PVDarkTitle.
TEST_F(BottomSheets, WithImagesPaintEachTemplateIconOnTheTintColour) {
  const auto sheet = showSheet("Actions", {"Rename", "Remove"}, Images{{"edit_icon", "delete_icon"}},
                               std::nullopt, "#EEEBFF");
  const char* names[] = {"edit_icon", "delete_icon"};
  for (int index = 0; index < 2; ++index) {
    const auto icon = row(*sheet, index)->imageIcon.lock();
    ASSERT_TRUE(icon->image());
    EXPECT_EQ(icon->image()->name(), names[index]);
    EXPECT_EQ(icon->image()->renderingMode(), ui::ImageRenderingMode::alwaysTemplate);
    EXPECT_EQ(icon->backgroundColor(), keyvant::UIColorExtension::fromHexString("EEEBFF"));
    EXPECT_EQ(icon->tintColor(), ui::Color::named("PVDarkTitle"));
    EXPECT_GT(row(*sheet, index)->labelTitle.lock()->frame().minX(), icon->frame().maxX());
  }
}

// Three options come with two images, so index 2 lies past the end of the image list. That row
// must keep its title and show neither an icon nor the tint behind it.
TEST_F(BottomSheets, ARowWithoutAnImageEntryShowsNoIcon) {
  const auto sheet = showSheet("Actions", {"Rename", "Remove", "Share"}, Images{{"edit_icon", "delete_icon"}},
                               std::nullopt, "EEEBFF");
  ASSERT_TRUE(sheet);
  EXPECT_TRUE(row(*sheet, 1)->imageIcon.lock()->image());
  const auto lastIcon = row(*sheet, 2)->imageIcon.lock();
  EXPECT_FALSE(lastIcon->image());
  EXPECT_FALSE(lastIcon->backgroundColor());
  EXPECT_EQ(row(*sheet, 2)->labelTitle.lock()->text(), "Share");
}

TEST_F(BottomSheets, TickTheSelectedRowOnly) {
  auto sheet = showSheet("Theme", {"Light", "Dark", "System"});
  for (int index = 0; index < 3; ++index) EXPECT_FALSE(showsTick(*sheet, index));
  // The first sheet has to go before the second is shown, because showSheet returns whatever the
  // root presents.
  ASSERT_TRUE(driver.tap(sheet->view()));
  sheet = showSheet("Theme", {"Light", "Dark", "System"}, std::nullopt, 1);
  EXPECT_EQ((std::vector{showsTick(*sheet, 0), showsTick(*sheet, 1), showsTick(*sheet, 2)}),
            (std::vector{false, true, false}));
}

// Row 0 starts with the tick so that the move can be seen. The recorded 2, 2 is the tapped index
// and the row ticked during the call; had the delegate been told before the tick moved, the entry
// would read 2, 0.
TEST_F(BottomSheets, ATappedRowMovesTheTickBeforeTheDelegateHearsAndStaysOpen) {
  const auto sheet = showSheet("Theme", {"Light", "Dark", "System"}, std::nullopt, 0);
  ASSERT_TRUE(driver.tapRow({0, 2}));
  EXPECT_EQ(delegate->selections, (std::vector<RecordingSheetDelegate::Selection>{{2, 2, "device 7"}}));
  EXPECT_EQ(sheet->selectedIndex, 2);
  EXPECT_EQ(root->presentedViewController(), sheet);
}

// The delegate dismisses the sheet from inside its own callback, so the controller is closed while
// it is still handling the tap.
TEST_F(BottomSheets, TheDelegateClosesTheSheet) {
  delegate = std::make_shared<RecordingSheetDelegate>(true);
  showSheet("Photo", {"Take photo", "Choose photo"});
  ASSERT_TRUE(driver.tapRow({0, 1}));
  EXPECT_EQ(delegate->selections.size(), 1U);
  EXPECT_FALSE(root->presentedViewController());
}

TEST_F(BottomSheets, ATapOutsideTheCardClosesItSilentlyWhileTheCardItselfKeepsIt) {
  const auto sheet = showSheet("Photo", {"Take photo", "Choose photo"});
  // Nothing on the card answers a tap on its title, and the sheet's recogniser ignores it.
  EXPECT_FALSE(driver.tap(ui::ViewQuery::text("Photo")));
  EXPECT_EQ(root->presentedViewController(), sheet);
  ASSERT_TRUE(driver.tap(sheet->view()));
  EXPECT_FALSE(root->presentedViewController());
  // Closing by a tap outside must not reach the delegate as a choice.
  EXPECT_TRUE(delegate->selections.empty());
}

// More options than the screen holds: the card stops short of the screen's top and its list
// scrolls, so that the first and last rows take a finger, and so does the space beside the card.
TEST_F(BottomSheets, PastTheScreenTheCardStopsShortOfItsTopAndItsListScrolls) {
  // Twenty rows would need 20 × 60 = 1200 points, more than the screen's 844.
  const auto sheet = showSheet("Country", std::vector<std::string>(20, "Option"));
  ASSERT_TRUE(sheet);
  const auto card = sheet->contentView.lock();
  EXPECT_EQ(card->frame(), (ui::Rect{0, 88, 390, 844 - 88}));
  // The card is 844 - 88 = 756 points high. Without the 60 of the title row and a further 20, the
  // list keeps 676, so most rows start out of sight.
  EXPECT_EQ(sheet->tableOptions.lock()->frame().height(), 844 - 88 - 60 - 20);
  // The last row goes first and the first row after it, so the list has to scroll down and back up
  // for both taps to land.
  ASSERT_TRUE(driver.tapRow({0, 19}));
  ASSERT_TRUE(driver.tapRow({0, 0}));
  EXPECT_EQ(delegate->selections.size(), 2U);
  // The card takes the full width of 390, so the only room for this tap is the 88 points above it.
  ASSERT_TRUE(driver.tapBesidePresented());
  EXPECT_FALSE(root->presentedViewController());
}

TEST_F(BottomSheets, AScreenFromNoStoryboardShowsNone) {
  // This root was built directly and has no storyboard to take the sheet's scene from.
  showRoot(std::make_shared<ui::ViewController>());
  EXPECT_FALSE(showSheet("Actions", {"Rename"}));
}

}  // namespace
