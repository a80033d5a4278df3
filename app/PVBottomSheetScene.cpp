/*
 * Builds the sheet's views and lays them out from two height constraints that the backdrop and the
 * controller share. loadViews creates the tree with starting heights, hands the sheet its outlets
 * and makes it the table's data source and delegate; the controller later writes the real heights,
 * and the backdrop reads them whenever it lays out. Option cells come from makeOptionCell,
 * registered with the table under the cell's identifier.
 */
#include "app/PVBottomSheetScene.h"

#include <memory>
#include <string>

#include "app/AppAssets.h"
#include "app/CardFit.h"
#include "app/PVBottomSheetCell.h"
#include "app/PVBottomSheetController.h"
#include "app/PVView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/TableView.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr double kSceneMargin = 20;
constexpr double kBottomPadding = 20;
constexpr double kIconWidth = 24;
constexpr double kTitleLeading = 16;

// A constraint that is gone counts as 0, so layout goes on with a zero height.
double layoutConstant(const std::weak_ptr<ui::LayoutConstraint>& constraint) {
  const auto strong = constraint.lock();
  return strong ? strong->constant() : 0;
}

// The scene's constraints, solved: the card spans the bottom of the screen, as tall as its
// title row and table say, capped to the screen.
class SheetBackdropView : public ui::View {
 public:
  using ui::View::View;

  // Weak, because the tree below the root already owns these views.
  std::weak_ptr<ui::View> card;
  std::weak_ptr<ui::Label> title;
  std::weak_ptr<ui::TableView> table;
  std::weak_ptr<ui::LayoutConstraint> titleHeight;
  std::weak_ptr<ui::LayoutConstraint> tableHeight;

  void layoutSubviews() override {
    const auto card = this->card.lock();
    if (!card) return;
    const double titleHeight = layoutConstant(this->titleHeight);
    // A title of 60 and three rows of 60 want 60 + 180 + 20 = 260.
    const double wanted = titleHeight + layoutConstant(this->tableHeight) + kBottomPadding;
    const double height = CardFit::height(wanted, bounds().height());
    const double width = bounds().width();
    // Measured up from the bottom edge: a card 260 high on a screen of 800 starts at 540.
    card->setFrame({0, bounds().height() - height, width, height});
    if (const auto title = this->title.lock())
      title->setFrame({kSceneMargin, 0, width - 2 * kSceneMargin, titleHeight});
    // The list gives up what the card could not have, and scrolls through the rest.
    if (const auto table = this->table.lock())
      table->setFrame({0, titleHeight, width, height - titleHeight - kBottomPadding});
  }
};

// Sets no frames: the cell's layoutSubviews works them out from the two constants made here.
std::shared_ptr<ui::TableViewCell> makeOptionCell() {
  auto cell = std::make_shared<PVBottomSheetCell>();
  const auto content = cell->contentView();
  auto icon = std::make_shared<ui::ImageView>();
  icon->setContentMode(ui::ContentMode::center);
  auto title = std::make_shared<ui::Label>();
  title->setFont(AppAssets::font("NunitoSans-SemiBold", 16));
  title->setTextColor(ui::Color::named("PVDarkTitle").value_or(ui::Color::darkText()));
  auto tick = std::make_shared<ui::ImageView>(ui::Image::named("select_icon"));
  tick->setAccessibilityIdentifier("imageTick");
  content->addSubview(icon);
  content->addSubview(title);
  content->addSubview(tick);
  // The controller sets both constants to 0 when the sheet has no image list.
  auto iconWidth = icon->widthAnchor().constraintEqualToConstant(kIconWidth);
  auto titleLeading = title->leadingAnchor().constraintEqualTo(icon->trailingAnchor(), kTitleLeading);
  ui::LayoutConstraint::activate({iconWidth, titleLeading});
  cell->labelTitle = title;
  cell->imageIcon = icon;
  cell->imageTick = tick;
  cell->imageWidthConstraint = iconWidth;
  cell->titleLeadingConstraint = titleLeading;
  return cell;
}

}  // namespace

void PVBottomSheetScene::loadViews(const std::shared_ptr<PVBottomSheetController>& sheet) {
  auto root = std::make_shared<SheetBackdropView>(ui::Application::shared().screenBounds());
  root->setBackgroundColor(ui::Color::black().withAlphaComponent(0.4));
  auto card = std::make_shared<PVView>();
  card->setAccessibilityIdentifier("contentView");
  card->setBackgroundColor(ui::Color::named("PVDefaultBG").value_or(ui::Color::white()));
  auto title = std::make_shared<ui::Label>();
  title->setFont(AppAssets::font("NunitoSans-Bold", 18));
  title->setTextColor(ui::Color::named("PVDarkTitle").value_or(ui::Color::darkText()));
  auto table = std::make_shared<ui::TableView>();
  table->setRowHeight(PVBottomSheetController::kRowHeight);
  // Has to be in place before the sheet's cellForRow dequeues by this identifier.
  table->registerCell(PVBottomSheetCell::kReuseIdentifier, makeOptionCell);
  table->setDataSource(sheet);
  table->setDelegate(sheet);
  card->addSubview(title);
  card->addSubview(table);
  root->addSubview(card);

  // Starting values only: viewDidLoad replaces them with 60 or 5 for the title and 60 for each
  // option.
  auto titleHeight = title->heightAnchor().constraintEqualToConstant(60);
  auto tableHeight = table->heightAnchor().constraintEqualToConstant(0);
  ui::LayoutConstraint::activate({titleHeight, tableHeight});
  root->card = card;
  root->title = title;
  root->table = table;
  // The same constraint objects go to the sheet below, so a height it writes is the one the
  // backdrop lays out with.
  root->titleHeight = titleHeight;
  root->tableHeight = tableHeight;

  // The sheet's own fields for these views are weak, so handing over the root is what keeps the
  // card, title and table alive.
  sheet->setView(root);
  sheet->labelTitle = title;
  sheet->tableOptions = table;
  sheet->titleLabelHeight = titleHeight;
  sheet->tableHeight = tableHeight;
  sheet->contentView = card;
  sheet->registerOutlet("labelTitle", title);
  sheet->registerOutlet("tableOptions", table);
  sheet->registerOutlet("contentView", card);
}

}  // namespace keyvant
