/*
 * Builds the guest's settings page in code, with a header block on top and a table below it that
 * the controller feeds as its own data source and delegate. loadView makes the views, viewDidLoad
 * fills the row arrays and reloads the table, and the appearance calls then renew the texts and
 * the look. Row texts and icon names sit in two parallel arrays, read with the same section and
 * row. A tap on the add-account button leads to the login screen or to an alert, depending on
 * whether a push token is there.
 */
#include "app/PVGuestSettingsViewController.h"

#include "app/AnalyticsFacade.h"
#include "app/KAnalyticsExtension.h"
#include "app/PVSettingsTableViewCell.h"
#include "app/PVSettingsViewController.h"
#include "app/PVUtil.h"
#include "app/PVView.h"
#include "app/RoundedButton.h"
#include "app/UIApplicationExtension.h"
#include "app/UIViewControllerExtension.h"
#include "app/UIViewExtension.h"
#include "app/Utils/Localized.h"
#include "app/ViewEmbedder.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Application.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/TableView.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr double kGuestMargin = 20;
constexpr double kGuestPhotoSize = 64;
// The table's top and the container's top are both derived from this height, so a change moves
// everything below the header with it.
constexpr double kGuestHeaderHeight = 200;
constexpr double kGuestLineHeight = 24;
constexpr const char* kGuestNoPushServer =
    "Oops! We could not connect to the notification server.  Check your network connectivity.";

}  // namespace

void PVGuestSettingsViewController::loadView() {
  auto root = std::make_shared<ui::View>(ui::Application::shared().screenBounds());
  root->setBackgroundColor(ui::Color::named("PVDefaultBG").value_or(ui::Color::white()));
  const double width = root->bounds().width();
  const auto self = sharedAs<PVGuestSettingsViewController>();

  auto profile = std::make_shared<ui::View>(ui::Rect{0, 0, width, kGuestHeaderHeight});
  auto frame = std::make_shared<PVView>();
  frame->setFrame({kGuestMargin, kGuestMargin, kGuestPhotoSize, kGuestPhotoSize});
  auto photo = std::make_shared<ui::ImageView>(ui::Image::named("avatar"));
  photo->setFrame({0, 0, kGuestPhotoSize, kGuestPhotoSize});
  frame->addSubview(photo);
  // The text column starts after the margin, the photo and a second margin: 20 + 64 + 20 = 104. On
  // a page 320 wide that leaves 320 - 104 - 20 = 196 for the name and the button.
  const double textLeft = 2 * kGuestMargin + kGuestPhotoSize;
  auto name = std::make_shared<ui::Label>(ui::Rect{textLeft, kGuestMargin, width - textLeft - kGuestMargin, kGuestLineHeight});
  auto addAccount = std::make_shared<RoundedButton>();
  // The button starts 8 below the name line, at 20 + 24 + 8 = 52, and ends at 92. The sign-up's
  // top of 20 + 24 + 56 = 100 is counted from there, so a taller button needs that 56 raised too.
  addAccount->setFrame({textLeft, kGuestMargin + kGuestLineHeight + 8, width - textLeft - kGuestMargin, 40});
  addAccount->setTitle(Localized::string("PVSettings_addAccount"));
  addAccount->addTarget(self, &PVGuestSettingsViewController::addAccountClicked, ui::ControlEvent::touchUpInside);
  auto signUp = std::make_shared<ui::Button>(ui::Rect{textLeft, kGuestMargin + kGuestLineHeight + 56, 120, 32});
  signUp->setAccessibilityIdentifier("buttonSignup");
  signUp->addTarget(self, &PVGuestSettingsViewController::signup, ui::ControlEvent::touchUpInside);
  // The sign-up does nothing and shows nothing: kept out of sight rather than an empty spot that
  // takes taps.
  signUp->setHidden(true);
  // The version strip takes the last 40 of the header, from 160 to 200, and its line is placed in
  // the strip's own coordinates.
  auto version = std::make_shared<ui::View>(ui::Rect{0, kGuestHeaderHeight - 40, width, 40});
  auto versionLine = std::make_shared<ui::Label>(ui::Rect{kGuestMargin, 8, width - 2 * kGuestMargin, kGuestLineHeight});
  version->addSubview(versionLine);
  for (const auto& view : std::vector<std::shared_ptr<ui::View>>{frame, name, addAccount, signUp, version}) {
    profile->addSubview(view);
  }
  // The table gets the height left under the header, so on a screen 568 high it is 368 high.
  auto table = std::make_shared<ui::TableView>(
      ui::Rect{0, kGuestHeaderHeight, width, root->bounds().height() - kGuestHeaderHeight});
  table->registerCell(PVSettingsTableViewCell::kReuseIdentifier, [] { return std::make_shared<PVSettingsTableViewCell>(); });
  table->setDataSource(self);
  table->setDelegate(self);
  // With a height of 0 the container covers none of the table, although it is added after it and
  // so lies in front.
  auto container = std::make_shared<ViewEmbedder>(ui::Rect{0, kGuestHeaderHeight, width, 0});
  root->addSubview(profile);
  root->addSubview(table);
  root->addSubview(container);
  setView(root);

  // Each name repeats its member's spelling, tableSettingsOPtions included. They are plain
  // strings, so the compiler will not notice when a member is renamed and its outlet is not.
  registerOutlet("viewProfileInfo", profile);
  registerOutlet("viewimageUser", frame);
  registerOutlet("imageUser", photo);
  registerOutlet("labelUserName", name);
  registerOutlet("buttonAddAccount", addAccount);
  registerOutlet("buttonSignup", signUp);
  registerOutlet("viewVersion", version);
  registerOutlet("labelAppVersion", versionLine);
  registerOutlet("tableSettingsOPtions", table);
  registerOutlet("containerView", container);
  viewProfileInfo = profile;
  viewimageUser = frame;
  imageUser = photo;
  labelUserName = name;
  buttonAddAccount = addAccount;
  buttonSignup = signUp;
  viewVersion = version;
  labelAppVersion = versionLine;
  tableSettingsOPtions = table;
  containerView = container;
}

void PVGuestSettingsViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  setLabelNames();
  // Both arrays must keep the same shape: cellForRow checks the row against arrayRows only and
  // then reads arrayImageNames with the same indices. They are filled before reloadData so that
  // the table counts the one feedback row.
  arrayRows = {{Localized::string("PVSettings_table_feedback")}};
  arrayImageNames = {{"settings_feedback"}};
  if (const auto table = tableSettingsOPtions.lock()) table->reloadData();
  // On a pad whatever is embedded in the container is taken out; on other devices it stays.
  if (ui::Application::shared().device().idiom == ui::UserInterfaceIdiom::pad) {
    if (const auto container = containerView.lock()) {
      for (const auto& subview : container->subviews()) subview->removeFromSuperview();
    }
  }
}

void PVGuestSettingsViewController::viewWillAppear(bool animated) {
  ui::ViewController::viewWillAppear(animated);
  design();
}

// The texts are set on load and again at each appearance, so the version line is read afresh
// whenever the guest comes back to the page.
void PVGuestSettingsViewController::viewDidAppear(bool animated) {
  ui::ViewController::viewDidAppear(animated);
  setLabelNames();
}

// The guest's name is a fixed text that does not go through Localized, while the version line
// comes from the ordinary settings page, so both pages word it alike.
void PVGuestSettingsViewController::setLabelNames() {
  if (const auto label = labelUserName.lock()) label->setText("Guest user");
  if (const auto label = labelAppVersion.lock()) label->setText(PVSettingsViewController::versionText());
}

// The styling is queued on the main queue and so runs after the current call has returned. The
// block holds the page weakly: a page closed in the meantime is not kept alive, and the block then
// does nothing.
void PVGuestSettingsViewController::design() {
  platform::DispatchQueue::main()->async(
      [weak = std::weak_ptr<PVGuestSettingsViewController>(sharedAs<PVGuestSettingsViewController>())] {
        const auto self = weak.lock();
        if (!self) return;
        if (const auto frame = self->viewimageUser.lock()) {
          frame->layer().cornerRadius = 20;
          UIViewExtension::dropVioletShadow(*frame);
        }
        // The photo fills its frame exactly, so it takes the same radius of 20 to keep the two
        // outlines together.
        if (const auto photo = self->imageUser.lock()) photo->layer().cornerRadius = 20;
      });
}

// The push token is a precondition of the sign-in, so it is checked before the login screen is
// presented. Without it the tap ends in exactly one of two alerts.
void PVGuestSettingsViewController::addAccountClicked(ui::Control&) {
  const auto self = sharedAs<ui::ViewController>();
  const auto util = PVUtil::shared();
  if (util->signInPushToken()) {
    UIViewControllerExtension::presentLoginScreen(self);
    return;
  }
  platform::Console::log("No push token: the sign-in cannot start");
  // The alert is shown from the topmost controller found above this page, or from the page itself
  // when none is found.
  const auto top = UIApplicationExtension::topViewController(self);
  // A device token that is held but not stored has its own message, and the return keeps the
  // notification-server alert from following it.
  if (util->holdsUnstoredDeviceToken()) return UIViewControllerExtension::showPushTokenNotStored(top ? top : self);
  UIViewControllerExtension::showPopUpAlert(top ? top : self, std::nullopt, kGuestNoPushServer, nullptr,
                                            Localized::string("Common_ok"), std::nullopt, {}, {});
}

void PVGuestSettingsViewController::editProfile(ui::Control&) { PVSettingsViewController::pushProfileForm(*this); }

void PVGuestSettingsViewController::signup(ui::Control&) {}

int PVGuestSettingsViewController::numberOfSections(ui::TableView&) { return static_cast<int>(arrayRows.size()); }

int PVGuestSettingsViewController::numberOfRows(ui::TableView&, int section) {
  return PVSettingsTableViewCell::rowCount(arrayRows, section);
}

std::shared_ptr<ui::TableViewCell> PVGuestSettingsViewController::cellForRow(ui::TableView& table,
                                                                             const ui::IndexPath& indexPath) {
  const auto cell = PVSettingsTableViewCell::dequeue(table);
  const int rows = numberOfRows(table, indexPath.section);
  // A row outside the section gets the dequeued cell with no text or icon set. The check comes
  // before the casts because a negative row would turn into a huge index; with the single feedback
  // row, row 0 passes and row 1 does not.
  if (indexPath.row < 0 || indexPath.row >= rows) return cell;
  const auto section = static_cast<std::size_t>(indexPath.section);
  const auto row = static_cast<std::size_t>(indexPath.row);
  if (const auto title = cell->titleLabel.lock()) title->setText(arrayRows[section][row]);
  if (const auto icon = cell->imageIcon.lock()) icon->setImage(ui::Image::named(arrayImageNames[section][row]));
  cell->roundAsCard(indexPath.row, rows);
  return cell;
}

std::shared_ptr<ui::View> PVGuestSettingsViewController::viewForHeader(ui::TableView& table, int) {
  return PVSettingsViewController::sectionHeader(table);
}

// The index serves only to clear the highlight: a tap on any row is tracked as feedback and opens
// the feedback. A second row would need a branch here.
void PVGuestSettingsViewController::didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) {
  table.deselectRow(indexPath, true);
  KAnalytics::trackEvent(KAEventType::SETTINGS_FEEDBACK_TAB_CLICKED);
  AnalyticsFacade::shared()->showFeedback();
}

}  // namespace keyvant
