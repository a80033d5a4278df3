/*
 * Checks a search result cell that shows a picture beside three rows: its view tree and
 * constraints, its answer to a long press, and what reuse resets. Layout and long press are run
 * over both ways of making a cell, through the factory and from a nib archive, because both must
 * end in the same layout. The long-press flag is static and is used up by the next cell laid out,
 * so the fixture clears it around each test. The reuse tests bring a cell into a used state, call
 * prepareForReuse and look at what is left.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Nib.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/StackView.h"
#include "search_ui/Callouts/AttachmentImageView.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Suggestions/ContactImageView.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Views/KSLabel.h"
#include "search_ui/Views/SearchResultsTableCells/KSSearchResultViewCell.h"
#include "tests/search_ui/SearchKitFixture.h"

namespace searchkittest {
namespace {

using namespace searchkit;
namespace ui = platform::ui;
using Cell = KSSearchResultViewCell;
using Alignment = ui::StackView::Alignment;
using Axis = ui::View::Axis;

constexpr const char* kArchiveName = "ThreeRowCellArchive";

class ThreeRowResultCellTest : public SearchKitFixture {
 protected:
  ThreeRowResultCellTest() {
    Cell::isLongPressedCell = false;
    // The builder creates the cell with plain make_shared and not with Cell::make, so this path
    // has to reach the full layout without the factory. Registration must precede any use of
    // wokenFromArchive.
    ui::NibRegistry::shared().registerNib(kArchiveName, [](const std::shared_ptr<ui::Responder>&) {
      return std::vector<std::shared_ptr<ui::View>>{std::make_shared<Cell>()};
    });
  }
  ~ThreeRowResultCellTest() override { Cell::isLongPressedCell = false; }
};

std::shared_ptr<Cell> madeInCode() { return Cell::make(); }
std::shared_ptr<Cell> wokenFromArchive() {
  // Takes the first top-level view of the archive. An empty archive throws at at(0), while a view
  // of another type gives null.
  return std::dynamic_pointer_cast<Cell>(ui::Nib::named(kArchiveName)->instantiate().at(0));
}

// A way of making a cell, with the name that marks its failures in the trace.
struct Making {
  const char* name;
  std::function<std::shared_ptr<Cell>()> make;
};
// Holds functions and not cells: they run inside the tests, after the fixture has registered the
// archive.
const std::vector<Making> kMakings{{"in code", madeInCode}, {"from an archive", wokenFromArchive}};

// Throws if the stack has too few arranged views and gives null if the view there is not a stack,
// so callers check the result before using it.
std::shared_ptr<ui::StackView> arrangedStack(const ui::StackView& stack, std::size_t at) {
  return std::dynamic_pointer_cast<ui::StackView>(stack.arrangedSubviews().at(at));
}

// The properties that differ from stack to stack; those the same for all of them are checked
// directly in expectShape.
struct StackShape {
  Axis axis;
  Alignment alignment;
  double spacing;
  std::vector<std::shared_ptr<ui::View>> arranged;
};

void expectShape(const ui::StackView& stack, const StackShape& shape, const std::string& name) {
  SCOPED_TRACE(name);
  EXPECT_EQ(stack.axis(), shape.axis);
  EXPECT_EQ(stack.alignment(), shape.alignment);
  EXPECT_EQ(stack.spacing(), shape.spacing);
  EXPECT_EQ(stack.distribution(), ui::StackView::Distribution::fill);
  // Compares pointers in order, so the very views of the cell must be there and in the right
  // sequence.
  EXPECT_EQ(stack.arrangedSubviews(), shape.arranged);
  EXPECT_FALSE(stack.translatesAutoresizingMaskIntoConstraints());
}

// Every active constraint held by the named views, as "first.attribute relation second.attribute
// constant", views named by `names`.
std::multiset<std::string> describedConstraints(const std::map<const ui::View*, std::string>& names) {
  using A = ui::LayoutAttribute;
  const std::map<A, std::string> attributeNames{{A::leading, "leading"},
                                                {A::trailing, "trailing"},
                                                {A::top, "top"},
                                                {A::bottom, "bottom"},
                                                {A::width, "width"},
                                                {A::height, "height"},
                                                {A::leadingMargin, "leadingMargin"},
                                                {A::trailingMargin, "trailingMargin"},
                                                {A::topMargin, "topMargin"},
                                                {A::bottomMargin, "bottomMargin"}};
  // An attribute missing from the map reads "other", which shows up as a mismatch in the
  // comparison and does not stop the test.
  const auto attribute = [&](A a) {
    const auto found = attributeNames.find(a);
    return found == attributeNames.end() ? std::string("other") : found->second;
  };
  const auto relation = [](ui::LayoutRelation r) {
    return r == ui::LayoutRelation::equal ? "==" : r == ui::LayoutRelation::greaterThanOrEqual ? ">=" : "<=";
  };
  // The order in which constraints were added does not matter, but a constraint added twice
  // appears twice and fails the comparison.
  std::multiset<std::string> described;
  for (const auto& [view, name] : names) {
    for (const auto& c : view->constraints()) {
      const auto second = c->secondItem();
      // Throws if a constraint refers to a view that is not in names, so every view that can be a
      // second item needs an entry there, as the content view does.
      const auto secondName = second ? names.at(second.get()) + "." + attribute(c->secondAttribute()) : "";
      // The leading name is that of the view holding the constraint. Without a second item the
      // text is like "photo.width == 50"; with one it is like "cell.top == content.topMargin 8".
      // The constant loses its fraction, so 8.5 would read 8.
      described.insert(name + "." + attribute(c->firstAttribute()) + " " + relation(c->relation()) + " " +
                       secondName + (second ? " " : "") + std::to_string(static_cast<int>(c->constant())));
    }
  }
  return described;
}

TEST_F(ThreeRowResultCellTest, BothWaysOfMakingLayOutTheThreeRowsBesideThePhoto) {
  for (const auto& making : kMakings) {
    SCOPED_TRACE(making.name);
    const auto cell = making.make();
    ASSERT_TRUE(cell);
    const auto content = cell->contentView();
    // The content view holds the outer stack alone; everything else shown hangs below that stack.
    EXPECT_EQ(content->subviews(), (std::vector<std::shared_ptr<ui::View>>{cell->cellStackView}));
    EXPECT_EQ(content->superview(), cell);

    const auto column = arrangedStack(*cell->cellStackView, 1);
    ASSERT_TRUE(column);
    const auto mobile = arrangedStack(*cell->thirdRowStackView, 0);
    const auto extension = arrangedStack(*cell->thirdRowStackView, 1);
    // An empty stack at the end of the third row. Its width is bounded only from below, at 1, so
    // it can take up the room that phone and extension leave.
    const auto spacer = arrangedStack(*cell->thirdRowStackView, 2);
    // These three are dereferenced below, and a null from arrangedStack would crash the whole run
    // instead of failing this test.
    ASSERT_TRUE(mobile && extension && spacer);
    expectShape(*cell->cellStackView,
                {Axis::horizontal, Alignment::center, 8, {cell->resultImageView, column}}, "cell");
    expectShape(*column,
                {Axis::vertical,
                 Alignment::fill,
                 8,
                 {cell->firstRowStackView, cell->secondRowStackView, cell->thirdRowStackView}},
                "column");
    expectShape(*cell->firstRowStackView,
                {Axis::horizontal, Alignment::center, 8, {cell->attachmentImageView, cell->resultTitle}},
                "first");
    expectShape(*cell->secondRowStackView,
                {Axis::horizontal, Alignment::center, 8, {cell->resultSubtitle, cell->timeOrModule}},
                "second");
    expectShape(*cell->thirdRowStackView,
                {Axis::horizontal, Alignment::fill, 12, {mobile, extension, spacer}}, "third");
    expectShape(*mobile,
                {Axis::horizontal, Alignment::fill, 4, {cell->thirdRowMobileImageView, cell->thirdRowMobile}},
                "mobile");
    expectShape(
        *extension,
        {Axis::horizontal, Alignment::fill, 4, {cell->thirdRowExtnImageView, cell->thirdRowExtension}},
        "extension");
    EXPECT_TRUE(spacer->arrangedSubviews().empty());

    // Column, title and subtitle have no constraint among the expected ones. They are listed so
    // that one added to them would turn up as an extra entry, since the comparison covers the
    // whole set in both directions.
    const std::map<const ui::View*, std::string> names{{content.get(), "content"},
                                                       {cell->cellStackView.get(), "cell"},
                                                       {cell->resultImageView.get(), "photo"},
                                                       {cell->attachmentImageView.get(), "attachment"},
                                                       {cell->timeOrModule.get(), "time"},
                                                       {cell->thirdRowMobileImageView.get(), "mobileIcon"},
                                                       {cell->thirdRowExtnImageView.get(), "extnIcon"},
                                                       {spacer.get(), "spacer"},
                                                       {column.get(), "column"},
                                                       {cell->resultTitle.get(), "title"},
                                                       {cell->resultSubtitle.get(), "subtitle"}};
    EXPECT_EQ(describedConstraints(names), (std::multiset<std::string>{
                                               "cell.leading == content.leadingMargin 0",
                                               "cell.trailing == content.trailingMargin 0",
                                               "cell.top == content.topMargin 8",
                                               "cell.bottom == content.bottomMargin 8",
                                               "photo.width == 50",
                                               "photo.height == 50",
                                               "attachment.width == 20",
                                               "attachment.height == 20",
                                               "time.height == 20",
                                               "mobileIcon.width == 10",
                                               "mobileIcon.height == 15",
                                               "extnIcon.width == 15",
                                               "extnIcon.height == 15",
                                               "spacer.height == 20",
                                               "spacer.width >= 1",
                                           }));

    // The test runs no layout pass, so these are the frames the views got while the cell was made.
    EXPECT_EQ(cell->resultImageView->frame(), ui::Rect(0, 0, 50, 50));
    // The badge takes its own frame whatever it is made with; the constraints above size it.
    EXPECT_EQ(cell->attachmentImageView->frame(), ui::Rect(-6, 0, 22, 22));
    ASSERT_TRUE(cell->thirdRowMobileImageView->image());
    EXPECT_EQ(cell->thirdRowMobileImageView->image()->name(), "searchsdk-mobile");
    ASSERT_TRUE(cell->thirdRowExtnImageView->image());
    EXPECT_EQ(cell->thirdRowExtnImageView->image()->name(), "searchsdk-extn");
    for (const auto& unplaced : std::vector<std::shared_ptr<ui::View>>{
             cell->separatorLine, cell->textIconForResult, cell->contentStackView}) {
      EXPECT_FALSE(unplaced->superview()) << "made but not placed";
    }
    // A new cell starts with its optional views shown, a reused one with them hidden, so code that
    // fills a row cannot count on either state and has to set it.
    for (const auto& shown : std::vector<std::shared_ptr<ui::View>>{
             cell->resultImageView, cell->attachmentImageView, cell->resultTitle, cell->resultSubtitle,
             cell->timeOrModule, cell->thirdRowStackView, cell->thirdRowMobile, cell->thirdRowMobileImageView,
             cell->thirdRowExtension, cell->thirdRowExtnImageView}) {
      EXPECT_FALSE(shown->isHidden()) << "only reuse hides the optional views";
      EXPECT_FALSE(shown->translatesAutoresizingMaskIntoConstraints()) << "placed by constraints";
    }
    EXPECT_EQ(cell->resultTitle->numberOfLines(), 1);
    EXPECT_EQ(cell->resultSubtitle->numberOfLines(), 1);
    EXPECT_FALSE(cell->searchResultDataModal);
    EXPECT_FALSE(cell->serviceName);
  }
}

TEST_F(ThreeRowResultCellTest, ALongPressShowsWholeTextsInTheNextCellOnly) {
  for (const auto& making : kMakings) {
    SCOPED_TRACE(making.name);
    // Must be set before the cell is made, because the flag is read during layout. The cell uses
    // it up, so each round sets it again.
    Cell::isLongPressedCell = true;
    const auto pressed = making.make();
    // 0 lines means no limit for a label, so the whole text can wrap.
    EXPECT_EQ(pressed->resultTitle->numberOfLines(), 0);
    EXPECT_EQ(pressed->resultSubtitle->numberOfLines(), 0);
    EXPECT_FALSE(Cell::isLongPressedCell) << "used up by the cell laid out";
    const auto next = making.make();
    EXPECT_EQ(next->resultTitle->numberOfLines(), 1);
    EXPECT_EQ(next->resultSubtitle->numberOfLines(), 1);
    pressed->prepareForReuse();
    EXPECT_EQ(pressed->resultTitle->numberOfLines(), 1) << "a reused cell is back to one line";
    EXPECT_EQ(pressed->resultSubtitle->numberOfLines(), 1);
  }
}

// A service name and whether reuse gives the title its theme font and colour back.
struct ReuseCase {
  std::optional<std::string> serviceName;
  bool themeTitleBack;
};

TEST_F(ThreeRowResultCellTest, ReuseHidesTheOptionalViewsAndEmptiesThePictures) {
  const auto theme = ThemeService::sharedInstance().theme();
  const auto ownColour = ui::Color::red();
  // Only the exact name "quillos" restores the theme's title style. The capitalised form does not,
  // so the comparison is case-sensitive, and a cell without a service is treated like one of
  // another service.
  for (const auto& [service, themeTitleBack] : std::vector<ReuseCase>{
           {"quillos", true}, {"tribo", false}, {"Quillos", false}, {std::nullopt, false}}) {
    SCOPED_TRACE(service.value_or("no service"));
    const auto cell = madeInCode();
    cell->serviceName = service;
    cell->resultTitle->setText(std::string("Budget review"));
    // Plain and attributed text are both filled, as reuse has to empty both.
    cell->resultTitle->setAttributedText(ui::AttributedString("Budget review"));
    cell->resultTitle->setFont(ui::Font::boldSystemFont(21));
    cell->resultTitle->setTextColor(ownColour);
    cell->resultSubtitle->setNumberOfLines(3);
    cell->textIconForResult->setHidden(false);
    cell->cellStackView->setAlignment(Alignment::leading);
    cell->resultImageView->setImage(ui::Image::named("searchsdk-mobile", KeloSearchKit::frameworkBundle()));
    const auto badge = std::make_shared<ui::ImageView>();
    const auto overlay = std::make_shared<ui::ImageView>();
    // A plain view next to an image view on the same parent tells removal by type from removal of
    // all subviews.
    const auto ring = std::make_shared<ui::View>();
    cell->attachmentImageView->addSubview(badge);
    cell->resultImageView->addSubview(overlay);
    cell->resultImageView->addSubview(ring);

    cell->prepareForReuse();

    // The third row's stack is hidden and so are the icons and labels inside it. Showing the stack
    // again is therefore not enough; each part that should appear has to be shown as well.
    for (const auto& hidden : std::vector<std::shared_ptr<ui::View>>{
             cell->thirdRowStackView, cell->thirdRowMobileImageView, cell->thirdRowExtnImageView,
             cell->thirdRowMobile, cell->thirdRowExtension, cell->timeOrModule, cell->textIconForResult,
             cell->attachmentImageView}) {
      EXPECT_TRUE(hidden->isHidden());
    }
    EXPECT_FALSE(cell->resultImageView->isHidden());
    EXPECT_FALSE(cell->resultTitle->isHidden());
    EXPECT_FALSE(cell->resultSubtitle->isHidden());
    EXPECT_EQ(cell->cellStackView->alignment(), Alignment::center);
    EXPECT_FALSE(cell->resultImageView->image());
    EXPECT_FALSE(badge->superview());
    EXPECT_FALSE(overlay->superview());
    EXPECT_EQ(ring->superview(), cell->resultImageView) << "only image views are taken out";
    EXPECT_FALSE(cell->resultTitle->text());
    EXPECT_FALSE(cell->resultTitle->attributedText());
    EXPECT_EQ(cell->resultSubtitle->numberOfLines(), 1);
    // With the theme style back, font name, size and colour all match the theme. Otherwise only
    // the weight changes: bold system at 21 in red becomes regular system at 21, still red.
    if (themeTitleBack) {
      EXPECT_EQ(cell->resultTitle->font().fontName(), theme->titleFont().fontName());
      EXPECT_EQ(cell->resultTitle->font().pointSize(), theme->titleFont().pointSize());
      EXPECT_EQ(cell->resultTitle->textColor().components(), theme->titleColor().components());
    } else {
      EXPECT_EQ(cell->resultTitle->font().fontName(), ui::Font::kSystemFontName)
          << "only the bold trait goes";
      EXPECT_EQ(cell->resultTitle->font().pointSize(), 21);
      EXPECT_EQ(cell->resultTitle->textColor().components(), ownColour.components());
    }
  }
}

TEST_F(ThreeRowResultCellTest, ReuseDropsTheWorkQueuedForTheFormerRow) {
  const auto cell = madeInCode();
  std::promise<void> release;
  // A shared future can be copied into the lambda, which a plain future cannot.
  auto released = release.get_future().share();
  // Atomic because the operations run off this thread: the first one blocks until the release
  // below, which this thread could not reach if it ran the operation itself.
  std::atomic<int> ran{0};
  // Occupies the queue, so the next operation is still waiting when the cell is reused. This
  // depends on the queue running one operation at a time.
  cell->queue.addOperation([released] { released.wait(); });
  cell->queue.addOperation([&ran] { ++ran; });
  cell->prepareForReuse();
  // Must come after the reuse, or the second operation could already have run, and before the
  // wait, which would otherwise never end. It also shows that prepareForReuse does not wait for a
  // running operation, as that would hang here.
  release.set_value();
  cell->queue.waitUntilAllOperationsAreFinished();
  EXPECT_EQ(ran.load(), 0) << "queued before reuse";
  // Adds 10 and not 1, so the final count tells the two apart: 10 means only the new work ran, 11
  // that the dropped operation ran too. It also shows the queue still accepts work after being
  // emptied.
  cell->queue.addOperation([&ran] { ran += 10; });
  cell->queue.waitUntilAllOperationsAreFinished();
  EXPECT_EQ(ran.load(), 10) << "the new row's work runs";
}

}  // namespace
}  // namespace searchkittest
