/*
 * Runs the settings screen: a profile header above a grouped list of actions, with a container
 * beside the list on a pad. loadView builds the views and sets the weak outlets, viewDidLoad fills
 * arrayRows, and the table callbacks read titles, icons and actions from that one array. Each
 * appearance reads the current user again and uses up two flags in the user defaults that ask for
 * a further step. The first section's rows go through showChild, which embeds the chosen screen on
 * a pad and performs a segue elsewhere. Stored and deferred callbacks hold the screen weakly, so
 * they do not keep it alive.
 */
#include "app/PVSettingsViewController.h"

#include "app/PVDIYContainerViewController.h"

#include "app/AnalyticsFacade.h"
#include "app/AppAssets.h"
#include "app/KAnalyticsExtension.h"
#include "app/MultiUserUtil/PVProfile.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVAccountChooserViewController.h"
#include "app/PVAccountHandler.h"
#include "app/PVChangePasswordViewController.h"
#include "app/PVProfileImageViewController.h"
#include "app/PVSettingsTableViewCell.h"
#include "app/PVUIUtil.h"
#include "app/PVUtil.h"
#include "app/UIViewControllerExtension.h"
#include "app/UIViewExtension.h"
#include "app/Utils/Localized.h"
#include "app/ViewController.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/SystemVersion.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr double kSettingsMargin = 20;
constexpr double kSettingsPhotoSize = 64;
constexpr double kSettingsHeaderHeight = 220;
constexpr double kSettingsLineHeight = 24;

// Asked both by loadView, which makes the container only on a pad, and by showChild, which needs
// that container there; the two must keep using the same test.
bool settingsIsPad() { return ui::Application::shared().device().idiom == ui::UserInterfaceIdiom::pad; }

}  // namespace

// Places the views by fixed frames worked out from the screen bounds. The outlets are weak, so
// once the locals here are gone it is the view tree given to setView that keeps the views alive.
void PVSettingsViewController::loadView() {
  auto root = std::make_shared<ui::View>(ui::Application::shared().screenBounds());
  root->setBackgroundColor(ui::Color::named("PVDefaultBG").value_or(ui::Color::white()));
  const double width = root->bounds().width();
  const auto self = sharedAs<PVSettingsViewController>();

  auto profile = std::make_shared<ui::View>(ui::Rect{0, 0, width, kSettingsHeaderHeight});
  auto frame = std::make_shared<ui::View>(ui::Rect{kSettingsMargin, kSettingsMargin, kSettingsPhotoSize, kSettingsPhotoSize});
  auto photo = std::make_shared<ui::ImageView>();
  photo->setFrame({0, 0, kSettingsPhotoSize, kSettingsPhotoSize});
  frame->addSubview(photo);
  // The text column starts right of the photo at 2 * 20 + 64 = 104; on a screen 390 wide it is 390
  // - 104 - 20 = 266 wide.
  const double textLeft = 2 * kSettingsMargin + kSettingsPhotoSize;
  const double textWidth = width - textLeft - kSettingsMargin;
  auto name = std::make_shared<ui::Label>(ui::Rect{textLeft, kSettingsMargin, textWidth, kSettingsLineHeight});
  auto email = std::make_shared<ui::Label>(
      ui::Rect{textLeft, kSettingsMargin + kSettingsLineHeight, textWidth, kSettingsLineHeight});
  auto addAccount = std::make_shared<ui::Button>(
      ui::Rect{textLeft, kSettingsMargin + 2 * kSettingsLineHeight, textWidth / 2, kSettingsLineHeight});
  addAccount->addTarget(self, &PVSettingsViewController::addAccountClicked, ui::ControlEvent::touchUpInside);
  const double buttonsTop = 2 * kSettingsMargin + kSettingsPhotoSize;
  // The two buttons share the width left by three margins: at 390 each is (390 - 60) / 2 = 165
  // wide, this one at 20 and the password button at 205.
  auto edit = std::make_shared<ui::Button>(ui::Rect{kSettingsMargin, buttonsTop, (width - 3 * kSettingsMargin) / 2, 48});
  edit->setAccessibilityIdentifier("buttonEditProfile");
  edit->setTitle(Localized::string("PVSettings_editProfile"));
  edit->setTitleFont(AppAssets::font("NunitoSans-SemiBold", 16));
  edit->addTarget(self, &PVSettingsViewController::editProfile, ui::ControlEvent::touchUpInside);
  auto password = std::make_shared<ui::Button>(
      ui::Rect{2 * kSettingsMargin + (width - 3 * kSettingsMargin) / 2, buttonsTop, (width - 3 * kSettingsMargin) / 2, 48});
  password->setAccessibilityIdentifier("buttonChangePassword");
  password->setTitle(Localized::string("PVSettings_changePassword"));
  password->addTarget(self, &PVSettingsViewController::changePasswordClicked, ui::ControlEvent::touchUpInside);
  // Starts at 104 + 56 = 160 and is 32 high, so it ends at 192, inside the header's 220. Taller
  // buttons or text lines need kSettingsHeaderHeight checked again, since the list begins right at
  // that height.
  auto version = std::make_shared<ui::View>(ui::Rect{0, buttonsTop + 56, width, kSettingsLineHeight + 8});
  auto versionLine = std::make_shared<ui::Label>(ui::Rect{kSettingsMargin, 4, width - 2 * kSettingsMargin, kSettingsLineHeight});
  version->addSubview(versionLine);
  for (const auto& view : std::vector<std::shared_ptr<ui::View>>{frame, name, email, addAccount, edit, password, version}) {
    profile->addSubview(view);
  }
  root->addSubview(profile);

  // On a pad 1200 wide the list takes 400 and the container the other 800; elsewhere the list has
  // the full width.
  const double listWidth = settingsIsPad() ? width / 3 : width;
  auto table = std::make_shared<ui::TableView>(
      ui::Rect{0, kSettingsHeaderHeight, listWidth, root->bounds().height() - kSettingsHeaderHeight});
  table->registerCell(PVSettingsTableViewCell::kReuseIdentifier, [] { return std::make_shared<PVSettingsTableViewCell>(); });
  table->setDataSource(self);
  table->setDelegate(self);
  root->addSubview(table);
  // On other devices containerView stays empty, which viewDidLoad and closeEmbeddedChild allow for
  // by locking it first.
  if (settingsIsPad()) {
    auto container = std::make_shared<ui::View>(
        ui::Rect{listWidth, kSettingsHeaderHeight, width - listWidth, root->bounds().height() - kSettingsHeaderHeight});
    root->addSubview(container);
    registerOutlet("containerView", container);
    containerView = container;
  }
  setView(root);

  // The names are strings matched at run time, so they must be kept letter for letter, odd
  // capitals included. The edit and password buttons are registered by name only; no member is set
  // for them here.
  registerOutlet("viewProfileInfo", profile);
  registerOutlet("viewimageUser", frame);
  registerOutlet("imageUser", photo);
  registerOutlet("labelUserName", name);
  registerOutlet("labelEmail", email);
  registerOutlet("buttonAddAccount", addAccount);
  registerOutlet("buttonEditProfile", edit);
  registerOutlet("buttonChangePassword", password);
  registerOutlet("viewVersion", version);
  registerOutlet("labelAppVersion", versionLine);
  registerOutlet("tableSettingsOPtions", table);
  viewProfileInfo = profile;
  viewimageUser = frame;
  imageUser = photo;
  labelUserName = name;
  labelEmail = email;
  buttonAddAccount = addAccount;
  viewVersion = version;
  labelAppVersion = versionLine;
  tableSettingsOPtions = table;
}

void PVSettingsViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  user = PVUserHandler::shared()->getCurrentUser();
  setLabelNames();
  if (const auto frame = viewimageUser.lock()) {
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addTarget(sharedAs<PVSettingsViewController>(), &PVSettingsViewController::tapPhoto);
    // Lets a touch on the photo go on to the view as well, instead of being cancelled once the tap
    // is recognised.
    tap->setCancelsTouchesInView(false);
    frame->addGestureRecognizer(tap);
  }
  // The actions are stored in arrayRows, which this screen owns; a strong reference in them would
  // be a cycle and the screen would never be freed.
  const std::weak_ptr<PVSettingsViewController> weak = sharedAs<PVSettingsViewController>();
  // Turns a member function into a plain callable for a row. It locks the screen for the length of
  // the call and does nothing if the screen is gone.
  const auto run = [weak](void (PVSettingsViewController::*action)()) {
    return [weak, action] {
      if (const auto self = weak.lock()) ((*self).*action)();
    };
  };
  // The outer index is the section and the inner one the row, so the sections have three, two and
  // one rows. The security row must stay first in the first section: viewDidAppear runs whatever
  // action stands there when kShowRestrictSigninKey is set.
  arrayRows = {
      {{Localized::string("PVSettings_table_Security"), "settings_security", run(&PVSettingsViewController::securityTapped)},
       {Localized::string("PVSettings_table_Privacy"), "settings_privacy", run(&PVSettingsViewController::privacyTapped)},
       {Localized::string("PVSettings_table_Recovery"), "settings_recovery", run(&PVSettingsViewController::recoveryTapped)}},
      {{Localized::string("PVSettings_table_feedback"), "settings_feedback", run(&PVSettingsViewController::feedback)},
       {Localized::string("PVSettings_table_tour"), "settings_tour", run(&PVSettingsViewController::showTour)}},
      {{Localized::string("PVSettings_table_signout"), "settings_logout", run(&PVSettingsViewController::logout)}},
  };
  // The table got its data source in loadView, when arrayRows was still empty, so it has to ask
  // again now.
  if (const auto table = tableSettingsOPtions.lock()) table->reloadData();
  if (const auto container = containerView.lock()) {
    for (const auto& subview : container->subviews()) subview->removeFromSuperview();
  }
}

void PVSettingsViewController::viewWillAppear(bool animated) {
  ui::ViewController::viewWillAppear(animated);
  // The block runs in a later turn of the main queue, when the screen may be gone or no longer in
  // a navigation stack; both are checked there and not here.
  platform::DispatchQueue::main()->async([weak = std::weak_ptr<PVSettingsViewController>(sharedAs<PVSettingsViewController>())] {
    const auto self = weak.lock();
    if (const auto stack = self ? self->navigationController() : nullptr) stack->navigationBar()->sizeToFit();
  });
  design();
}

// Frame and photo are both 64 square with the same origin, so they take the same radius to keep
// their edges together. The block is queued, so it looks the outlets up when it runs.
void PVSettingsViewController::design() {
  platform::DispatchQueue::main()->async([weak = std::weak_ptr<PVSettingsViewController>(sharedAs<PVSettingsViewController>())] {
    const auto self = weak.lock();
    if (!self) return;
    if (const auto frame = self->viewimageUser.lock()) frame->layer().cornerRadius = 20;
    if (const auto photo = self->imageUser.lock()) photo->layer().cornerRadius = 20;
  });
}

// Besides refreshing the header, carries out requests left in the user defaults. With both flags
// set, the password form is presented first and the first row's action runs after it.
void PVSettingsViewController::viewDidAppear(bool animated) {
  ui::ViewController::viewDidAppear(animated);
  setLabelNames();
  checkAndSetImage();
  auto& defaults = platform::UserDefaults::standard();
  if (defaults.boolForKey(kShowChangePasswordKey)) {
    // Cleared and saved before the form opens, so that the next appearance, such as the return
    // from that form, does not open it again.
    defaults.set(false, kShowChangePasswordKey);
    defaults.synchronize();
    showChangePassword();
  }
  if (defaults.boolForKey(kShowRestrictSigninKey)) {
    defaults.set(false, kShowRestrictSigninKey);
    defaults.synchronize();
    if (const auto table = tableSettingsOPtions.lock()) table->deselectRow({0, 0}, true);
    // Runs the stored action directly, not through didSelectRow. The checks cover an empty list,
    // an empty first section and a row without an action, where calling front() or an empty
    // function would fail.
    if (!arrayRows.empty() && !arrayRows.front().empty() && arrayRows.front().front().action) {
      arrayRows.front().front().action();
    }
  }
}

// Reads the current user again instead of relying on the one kept from loading, as the account or
// its profile may have changed while another screen was in front.
void PVSettingsViewController::setLabelNames() {
  user = PVUserHandler::shared()->getCurrentUser();
  if (const auto saved = PVUserHandler::shared()->getAllSavedUsers()) {
    if (const auto button = buttonAddAccount.lock()) {
      // No or one saved user gives the "add" title, two or more the "manage" one. prepare later
      // compares the button's title with the same localized string, so both places must use the
      // same key. Without a list the title is left as it was.
      button->setTitle(Localized::string(saved->size() < 2 ? "PVSettings_addAccount" : "PVSettings_manageAccount"));
    }
  }
  // A missing user or address sets an empty text, so that the label does not go on showing the
  // previous account.
  if (const auto label = labelEmail.lock()) label->setText(user ? user->userEmail.value_or("") : "");
  if (const auto label = labelUserName.lock()) {
    label->setText(user && user->profile ? user->profile->fullName() : "");
  }
  if (const auto label = labelAppVersion.lock()) {
    label->setText(versionText());
  }
  checkAndSetImage();
}

// Falls back to the "avatar" image when there is no user, no photo data, empty data, or data from
// which fromData yields no image.
void PVSettingsViewController::checkAndSetImage() {
  const auto current = PVUserHandler::shared()->getCurrentUser();
  std::shared_ptr<const ui::Image> photo;
  if (current && current->photoData && !current->photoData->empty()) photo = ui::Image::fromData(*current->photoData);
  setImage(photo ? photo : ui::Image::named("avatar"));
}

// The block shares ownership of the image, which therefore lives until the main queue gets to it.
// With a null image the view is hidden; the frame gets its shadow either way.
void PVSettingsViewController::setImage(std::shared_ptr<const ui::Image> image) {
  platform::DispatchQueue::main()->async([weak = std::weak_ptr<PVSettingsViewController>(sharedAs<PVSettingsViewController>()), image] {
    const auto self = weak.lock();
    if (!self) return;
    if (const auto photo = self->imageUser.lock()) {
      photo->setImage(image);
      photo->setHidden(!image);
    }
    if (const auto frame = self->viewimageUser.lock()) UIViewExtension::dropShadow(*frame);
  });
}

// Hands over the picture now on display, or null if the image view is gone, and takes the new one
// back through the callback.
void PVSettingsViewController::tapPhoto() {
  const auto shown = imageUser.lock();
  PVProfileImageViewController::presentFrom(
      sharedAs<ui::ViewController>(), shown ? shown->image() : nullptr,
      [weak = std::weak_ptr<PVSettingsViewController>(sharedAs<PVSettingsViewController>())](
          std::shared_ptr<const ui::Image> image) {
        if (const auto self = weak.lock()) self->setImage(std::move(image));
        // Posted even when this screen is gone, since the listeners do not depend on it.
        platform::NotificationCenter::defaultCenter().post("updateHome");
      });
}

void PVSettingsViewController::securityTapped() {
  KAnalytics::trackEvent(KAEventType::SETTINGS_SECURITY_TAB_CLICKED);
  showChild("PVSecurityPolicyViewController");
}

void PVSettingsViewController::privacyTapped() {
  KAnalytics::trackEvent(KAEventType::SETTINGS_PRIVACY_TAB_CLICKED);
  showChild("PVPrivacyViewController");
}

void PVSettingsViewController::recoveryTapped() {
  KAnalytics::trackEvent(KAEventType::SETTINGS_RECOVERY_TAB_CLICKED);
  showChild("PVSettingsRecoveryController");
}

void PVSettingsViewController::feedback() {
  KAnalytics::trackEvent(KAEventType::SETTINGS_FEEDBACK_TAB_CLICKED);
  AnalyticsFacade::shared()->showFeedback();
}

void PVSettingsViewController::showTour() { PVDIYContainerViewController::show(tabBarController(), true, {}); }

// The handler reports back through the callback: an error is shown, if this screen still exists,
// and ends the matter there; only without an error does the account chooser get its turn.
void PVSettingsViewController::logout() {
  KAnalytics::trackEvent(KAEventType::SETTINGS_SIGN_OUT_CLICKED);
  PVAccountHandler::shared()->logout(
      sharedAs<ui::ViewController>(), [weak = std::weak_ptr<PVSettingsViewController>(sharedAs<PVSettingsViewController>())](std::optional<platform::Error> error) {
        if (error) {
          if (const auto self = weak.lock()) {
            UIViewControllerExtension::showFailure(self, *error);
          }
          return;
        }
        PVUIUtil::shared()->showAccountChooserIfNeeded();
      });
}

// The identifier serves two purposes: it names a segue on other devices and a storyboard scene on
// a pad. A new entry needs both under the same name.
void PVSettingsViewController::showChild(const std::string& identifier) {
  if (!settingsIsPad()) {
    performSegue(identifier);
    return;
  }
  const auto board = storyboard();
  const auto container = containerView.lock();
  if (!board || !container) return;
  const auto child = board->instantiateViewController(identifier);
  if (!child) return;
  // Comes after the new child is known to exist, so a failed lookup above leaves the previous
  // screen in place.
  closeEmbeddedChild();
  addChild(child);
  child->didMove(sharedAs<ui::ViewController>());
  const auto childView = child->view();
  // Without this the constraints derived from the view's frame would compete with the four edge
  // constraints set below.
  childView->setTranslatesAutoresizingMaskIntoConstraints(false);
  container->addSubview(childView);
  // Pinned to the container's edges, it takes the container's bounds now: the screen lays itself out
  // for the width it is given, not the one it was loaded for.
  childView->setFrame(container->bounds());
  ui::LayoutConstraint::activate({
      childView->leadingAnchor().constraintEqualTo(container->leadingAnchor()),
      childView->trailingAnchor().constraintEqualTo(container->trailingAnchor()),
      childView->topAnchor().constraintEqualTo(container->topAnchor()),
      childView->bottomAnchor().constraintEqualTo(container->bottomAnchor()),
  });
  // Kept so that the next showChild can find the screen to close.
  embeddedChild_ = child;
}

// Takes the previous child out of both the view tree and the controller tree, then clears what
// else is in the container. It can be called with nothing embedded: the container is still
// emptied.
void PVSettingsViewController::closeEmbeddedChild() {
  if (const auto previous = embeddedChild_.lock()) {
    previous->view()->removeFromSuperview();
    previous->removeFromParent();
  }
  embeddedChild_.reset();
  if (const auto container = containerView.lock()) {
    for (const auto& subview : container->subviews()) subview->removeFromSuperview();
  }
}

void PVSettingsViewController::editProfile(ui::Control&) { pushProfileForm(*this); }

// Version 2.1 with build 45 reads "Version 2.1(45) (MDM)".
std::string PVSettingsViewController::versionText() {
  const auto util = PVUtil::shared();
  // No blank before the build, as the app has always shown it.
  return "Version " + util->appVersion() + "(" + util->buildVersion() + ")" + " (MDM)";
}

// Works only with the controller it is given and no state of this screen, so another screen can
// open the same form. The event is recorded before the checks, and so also when there is no stack
// or storyboard and nothing opens.
void PVSettingsViewController::pushProfileForm(ui::ViewController& from) {
  KAnalytics::trackEvent(KAEventType::SETTINGS_EDIT_PROFILE);
  const auto stack = from.navigationController();
  const auto board = from.storyboard();
  if (!stack || !board) return;
  auto form = board->instantiateViewController("PVEditProfileViewController");
  if (!form) return;
  // The bar is shown before the push and without animation, so that it is already there when the
  // form slides in.
  if (ui::SystemVersion::isAtLeast(13)) stack->setNavigationBarHidden(false, false);
  stack->pushViewController(form, true);
}

void PVSettingsViewController::addAccountClicked(ui::Control&) {
  // Without a list of saved users the tap does nothing and records no event; setLabelNames leaves
  // the button's title alone in the same case.
  if (!PVUserHandler::shared()->getAllSavedUsers()) return;
  KAnalytics::trackEvent(KAEventType::SETTINGS_MANAGE_ACCOUNT_CLICKED);
  performSegue("PVAccountChooserViewController");
}

void PVSettingsViewController::changePasswordClicked(ui::Control&) { showChangePassword(); }

// Reached from the button and from the flag read in viewDidAppear. The scene must be a navigation
// controller: for another type, or none, the cast gives null and nothing is presented.
void PVSettingsViewController::showChangePassword() {
  KAnalytics::trackEvent(KAEventType::SETTINGS_CHANGE_PASSWORD);
  const auto board = storyboard();
  if (!board) return;
  const auto stack = std::dynamic_pointer_cast<ui::NavigationController>(
      board->instantiateViewController("PVChangePasswordViewController_N"));
  if (!stack) return;
  // The mode is set before the stack is presented, so the form starts by asking for the old
  // password. If the top screen is of another type, the stack is presented as it is.
  if (const auto first = std::dynamic_pointer_cast<PVChangePasswordViewController>(stack->topViewController())) {
    first->currentMode = PVChangePasswordViewController::PWDView::oldPassword;
  }
  stack->setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
  present(stack, true);
}

// Adjusts two kinds of destination before a segue and leaves others as they are, among them the
// screens showChild opens.
void PVSettingsViewController::prepare(ui::StoryboardSegue& segue, const std::any&) {
  // The namespace is needed: inside this class a bare ViewController finds the name inherited from
  // the platform base class, not the app's own screen.
  if (const auto start = std::dynamic_pointer_cast<keyvant::ViewController>(segue.destination())) start->hideButtons = true;
  // The chooser keeps its own title on its card; pushed here, its bar names the button that opened
  // it, except where the card shows a button of that name too.
  const auto chooser = std::dynamic_pointer_cast<PVAccountChooserViewController>(segue.destination());
  const auto button = buttonAddAccount.lock();
  if (!chooser || !button) return;
  // Decided by the title the user saw on the button, not by counting the saved users again.
  const bool manage = button->title() == Localized::string("PVSettings_manageAccount");
  chooser->setTitle(manage ? std::optional(Localized::string("PVSettings_manageAccount_title")) : button->title());
}

int PVSettingsViewController::numberOfSections(ui::TableView&) { return static_cast<int>(arrayRows.size()); }

// Gives 0 for a section that does not exist, which lets cellForRow and didSelectRow check section
// and row with one comparison.
int PVSettingsViewController::numberOfRows(ui::TableView&, int section) {
  return PVSettingsTableViewCell::rowCount(arrayRows, section);
}

std::shared_ptr<ui::TableViewCell> PVSettingsViewController::cellForRow(ui::TableView& table,
                                                                        const ui::IndexPath& indexPath) {
  const auto cell = PVSettingsTableViewCell::dequeue(table);
  const int rows = numberOfRows(table, indexPath.section);
  // For section 3 of three, rows is 0, so even row 0 is turned away before arrayRows is indexed.
  // The table still gets a cell, only not filled in, and not null.
  if (indexPath.row < 0 || indexPath.row >= rows) return cell;
  const auto& row = arrayRows[static_cast<std::size_t>(indexPath.section)][static_cast<std::size_t>(indexPath.row)];
  if (const auto title = cell->titleLabel.lock()) title->setText(row.title);
  if (const auto icon = cell->imageIcon.lock()) icon->setImage(ui::Image::named(row.imageName));
  // Done on each fill, because a reused cell may come from another place in a section.
  cell->roundAsCard(indexPath.row, rows);
  return cell;
}

// Uses nothing but the table's width. The clear background lets what lies behind show through,
// which sets the section cards apart.
std::shared_ptr<ui::View> PVSettingsViewController::sectionHeader(const ui::TableView& table) {
  auto header = std::make_shared<ui::View>(ui::Rect{0, 0, table.bounds().width(), kHeaderHeight});
  header->setBackgroundColor(ui::Color::clear());
  return header;
}

std::shared_ptr<ui::View> PVSettingsViewController::viewForHeader(ui::TableView& table, int) {
  return sectionHeader(table);
}

void PVSettingsViewController::didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) {
  // Comes before the range check and the action, so the row does not stay highlighted whatever
  // happens next.
  table.deselectRow(indexPath, true);
  if (indexPath.row < 0 || indexPath.row >= numberOfRows(table, indexPath.section)) return;
  // A reference into arrayRows, so an action must not refill that array while it runs.
  const auto& action = arrayRows[static_cast<std::size_t>(indexPath.section)][static_cast<std::size_t>(indexPath.row)].action;
  if (action) action();
}

}  // namespace keyvant
