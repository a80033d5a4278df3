/*
 * Builds the account chooser's views in code and lays them out by hand. loadViews makes the views,
 * hangs them under one dimmed root, wires the buttons and the table to the chooser and fills its
 * outlets. From then on the root's layoutSubviews computes the frames, taking the constants of the
 * two height constraints as its input: the chooser changes those constants and asks for a layout,
 * and the next pass resizes the card. The root and the chooser's outlets point to the views
 * weakly, so the view tree has to own them.
 */
#include "app/PVAccountChooserScene.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/AppAssets.h"
#include "app/CardFit.h"
#include "app/PVAccountChooserTableViewCell.h"
#include "app/PVAccountChooserViewController.h"
#include "app/Utils/Localized.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr double kChooserMargin = 20;
constexpr double kHeaderHeight = 64;
constexpr double kHeaderButtonSide = 32;
constexpr double kManageWidth = 80;
constexpr double kAnotherAccountHeight = 50;
// The storyboard's sizes, kept while the account list cannot be read: one account.
constexpr double kStoryboardTableHeight = PVAccountChooserViewController::kRowHeight + 50;
// With a row height of 112 these are 162 and 276. They differ by 114, the header's 64 plus the
// other-account area's 50, so the three parts fill the card exactly. The chooser's own extra
// heights keep the same difference.
constexpr double kStoryboardContentHeight = PVAccountChooserViewController::kRowHeight + 164;

// How far the tab bar lies over the bottom of the chooser's view: pushed into a tab, the card sits
// above the bar; as the window's root or presented, nothing covers it.
double tabBarCover(const std::shared_ptr<ui::ViewController>& chooser) {
  const auto tabs = chooser ? chooser->tabBarController() : nullptr;
  const auto bar = tabs ? tabs->tabBar() : nullptr;
  // The two frames are compared in window coordinates, so both the bar and the chooser's view have
  // to be there; otherwise nothing counts as covered.
  if (!bar || bar->isHidden() || !bar->window() || !chooser->isViewLoaded()) return 0;
  // A view ending at 844 under a bar starting at 761 loses 83 points. A view that ends above the
  // bar would give a negative cover, which is raised to 0.
  return std::max(0.0, chooser->view()->frameInWindow().maxY() - bar->frameInWindow().minY());
}

// The scene's constraints, solved: the card spans the bottom of the screen (above a tab bar that
// covers it) as tall as its height constraint, capped to the screen, with the header on top, the
// table below it and the other-account area at the bottom.
class ChooserBackdropView : public ui::View {
 public:
  using ui::View::View;

  // Weak because the chooser is given this root as its view: a strong pointer back could keep the
  // two alive together. The views and constraints are looked up again on each pass, and one that
  // is gone is skipped.
  std::weak_ptr<ui::ViewController> chooser;
  std::weak_ptr<ui::View> card;
  std::weak_ptr<ui::Label> title;
  std::weak_ptr<ui::Button> manage;
  std::weak_ptr<ui::Button> back;
  std::weak_ptr<ui::Button> add;
  std::weak_ptr<ui::Button> close;
  std::weak_ptr<ui::TableView> table;
  std::weak_ptr<ui::View> anotherAccount;
  std::weak_ptr<ui::Button> anotherAccountButton;
  std::weak_ptr<ui::LayoutConstraint> tableHeight;
  std::weak_ptr<ui::LayoutConstraint> contentHeight;

  void layoutSubviews() override {
    const auto card = this->card.lock();
    if (!card) return;
    const double width = bounds().width();
    const double available = bounds().height() - tabBarCover(chooser.lock());
    const double wanted = ui::LayoutConstraint::constantOf(contentHeight);
    const double height = CardFit::height(wanted, available);
    // The card's bottom edge lies at the available height, so a covering tab bar pushes the whole
    // card up instead of hiding its last rows.
    card->setFrame({0, available - height, width, height});
    const double buttonY = (kHeaderHeight - kHeaderButtonSide) / 2;
    const double closeX = width - kChooserMargin - kHeaderButtonSide;
    const double addX = closeX - kChooserMargin / 2 - kHeaderButtonSide;
    place(back, {kChooserMargin, buttonY, kHeaderButtonSide, kHeaderButtonSide});
    // The title takes what the buttons leave. At a width of 390, close starts at 338, add at 296
    // and manage at 206; the title starts at 62 and is 144 wide, so it ends exactly where manage
    // begins. A change to one width or gap has to be carried through these sums.
    place(title, {kChooserMargin + kHeaderButtonSide + kChooserMargin / 2, 0,
                  addX - kManageWidth - 2 * kChooserMargin - kHeaderButtonSide, kHeaderHeight});
    place(manage, {addX - kChooserMargin / 2 - kManageWidth, buttonY, kManageWidth, kHeaderButtonSide});
    place(add, {addX, buttonY, kHeaderButtonSide, kHeaderButtonSide});
    place(close, {closeX, buttonY, kHeaderButtonSide, kHeaderButtonSide});
    // The list gives up what the card could not have, and scrolls through the rest.
    const double tableHeight = ui::LayoutConstraint::constantOf(this->tableHeight) - (wanted - height);
    place(table, {0, kHeaderHeight, width, tableHeight});
    if (const auto list = table.lock()) list->setScrollEnabled(CardFit::overflows(wanted, available));
    // Placed from the table's reduced height, which keeps it at the card's bottom edge. Its space
    // stays reserved while manage mode hides it.
    place(anotherAccount, {0, kHeaderHeight + tableHeight, width, kAnotherAccountHeight});
    place(anotherAccountButton, {kChooserMargin, 0, width - 2 * kChooserMargin, kAnotherAccountHeight});
  }

 private:
  template <class View>
  static void place(const std::weak_ptr<View>& weak, ui::Rect frame) {
    if (const auto view = weak.lock()) view->setFrame(frame);
  }
};

// The identifier is used as given, while the title is a key looked up in the localized texts. The
// dark text colour stands in when the named colour cannot be found.
std::shared_ptr<ui::Button> makeButton(const std::string& identifier, const std::string& titleKey) {
  auto button = std::make_shared<ui::Button>();
  button->setAccessibilityIdentifier(identifier);
  button->setTitle(Localized::string(titleKey));
  button->setTitleColor(ui::Color::named("PVDarkTitle").value_or(ui::Color::darkText()));
  button->setTitleFont(AppAssets::font("NunitoSans-SemiBold", 15));
  return button;
}

}  // namespace

// Runs from the chooser's loadView. The outlets have to be filled by the time viewDidLoad runs,
// because that resizes the constraints, rounds the card and tints the buttons through them.
void PVAccountChooserScene::loadViews(const std::shared_ptr<PVAccountChooserViewController>& chooser) {
  using Chooser = PVAccountChooserViewController;
  auto root = std::make_shared<ChooserBackdropView>(ui::Application::shared().screenBounds());
  root->setBackgroundColor(ui::Color::black().withAlphaComponent(0.4));
  auto card = std::make_shared<ui::View>();
  card->setAccessibilityIdentifier("contentView");
  card->setBackgroundColor(ui::Color::named("PVDefaultBG").value_or(ui::Color::white()));
  auto title = std::make_shared<ui::Label>();
  title->setText(Localized::string("PV_accountChooser_title"));
  title->setFont(AppAssets::font("NunitoSans-Bold", 18));
  title->setTextColor(ui::Color::named("PVDarkTitle").value_or(ui::Color::darkText()));
  auto manage = makeButton("buttonManage", "PV_accountChooser_manage");
  auto back = makeButton("backButton", "PV_accountChooser_back");
  // Matches the chooser's start outside manage mode; setManageMode later swaps this button with
  // manage.
  back->setHidden(true);
  auto add = makeButton("buttonAddAccount", "PV_accountChooser_add");
  auto close = makeButton("buttonClose", "PV_accountChooser_close");
  auto table = std::make_shared<ui::TableView>();
  table->setRowHeight(Chooser::kRowHeight);
  table->registerCell(PVAccountChooserTableViewCell::kReuseIdentifier, PVAccountChooserTableViewCell::make);
  table->setDataSource(chooser);
  // The chooser answers for the rows as well as for their height and selection, so the table's
  // content follows its users list.
  table->setDelegate(chooser);
  auto anotherAccount = std::make_shared<ui::View>();
  anotherAccount->setAccessibilityIdentifier("viewSigninWithAnotherAccount");
  auto anotherAccountButton = makeButton("buttonSigninWithAnotherAccount", "PV_accountChooser_another");
  anotherAccount->addSubview(anotherAccountButton);
  // Being in this list is what keeps a view alive: the weak pointers set below would not, and a
  // view left out could vanish when loadViews returns.
  for (const auto& view :
       std::vector<std::shared_ptr<ui::View>>{title, manage, back, add, close, table, anotherAccount}) {
    card->addSubview(view);
  }
  root->addSubview(card);

  auto tableHeight = table->heightAnchor().constraintEqualToConstant(kStoryboardTableHeight);
  auto contentHeight = card->heightAnchor().constraintEqualToConstant(kStoryboardContentHeight);
  ui::LayoutConstraint::activate({tableHeight, contentHeight});
  root->chooser = chooser;
  root->card = card;
  root->title = title;
  root->manage = manage;
  root->back = back;
  root->add = add;
  root->close = close;
  root->table = table;
  root->anotherAccount = anotherAccount;
  root->anotherAccountButton = anotherAccountButton;
  root->tableHeight = tableHeight;
  root->contentHeight = contentHeight;

  manage->addTarget(chooser, &Chooser::manageAccounts, ui::ControlEvent::touchUpInside);
  back->addTarget(chooser, &Chooser::backButtonClicked, ui::ControlEvent::touchUpInside);
  add->addTarget(chooser, &Chooser::addAccount, ui::ControlEvent::touchUpInside);
  // Both add buttons run the same action; this one merely offers it in the card's bottom area.
  anotherAccountButton->addTarget(chooser, &Chooser::addAccount, ui::ControlEvent::touchUpInside);
  close->addTarget(chooser, &Chooser::closeButtonClicked, ui::ControlEvent::touchUpInside);

  chooser->setView(root);
  chooser->viewSigninWithAnotherAccount = anotherAccount;
  chooser->buttonManage = manage;
  chooser->backButton = back;
  chooser->tableAccounts = table;
  chooser->contentView = card;
  chooser->tableHeightConstraint = tableHeight;
  chooser->contentHeightConstraint = contentHeight;
  chooser->buttonAddAccount = add;
  chooser->buttonSigninWithAnotherAccount = anotherAccountButton;
  // Registers the views under names as well. The close button has no member in the chooser and is
  // reachable only through its name here, while the title is not registered at all.
  const std::pair<const char*, std::shared_ptr<ui::View>> outlets[] = {
      {"viewSigninWithAnotherAccount", anotherAccount},
      {"buttonManage", manage},
      {"backButton", back},
      {"tableAccounts", table},
      {"contentView", card},
      {"buttonAddAccount", add},
      {"buttonSigninWithAnotherAccount", anotherAccountButton},
      {"buttonClose", close}};
  for (const auto& [name, view] : outlets) chooser->registerOutlet(name, view);
}

}  // namespace keyvant
