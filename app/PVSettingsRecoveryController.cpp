/*
 * Runs the recovery settings: one area each for the passphrase, the backup codes and the recovery
 * numbers, the last with a list under it. loadView builds the areas, setTitles fits them to the
 * current user, and fetchNumbers fills mobileNumberArray on every appearance, after which
 * fitNumberList sizes the list. A delete goes from the row's button through a pop-up to
 * deleteNumber, which registers the deletion in the shared ChangesUnderWay. cellForRow asks that
 * register, through isDeleting, whether to show a spinner, so the table has to be reloaded
 * whenever a deletion starts or ends.
 */
#include "app/PVSettingsRecoveryController.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/ChangesUnderWay.h"
#include "app/LoadFailureView.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVMFAPrefAPIHandler.h"
#include "app/PVSettingsMobileCell.h"
#include "app/PVSettingsRecoveryCell.h"
#include "app/PVUIUtil.h"
#include "app/ReplyMember.h"
#include "app/RoundedButton.h"
#include "app/UIViewControllerExtension.h"
#include "app/Utils/Localized.h"
#include "app/Utils/UnicodeText.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/TableView.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr double kRecoveryMargin = 20;
// The height of an area without its list. The number list starts at this offset inside its own
// area, and fitNumberList adds the list's height to it.
constexpr double kRecoveryAreaHeight = 150;

}  // namespace

// Turns the server's list into rows. Only the number itself is required: an entry without a text
// "r_mobile" is dropped, while one without a usable identifier is kept and shown, but cannot be
// deleted.
std::vector<PVSettingsRecoveryController::MobileNumber> PVSettingsRecoveryController::numbersFrom(
    const nlohmann::json& list) {
  std::vector<MobileNumber> numbers;
  for (const auto& entry : list) {
    const auto number = entry.find("r_mobile");
    if (number == entry.end() || !number->is_string()) continue;
    MobileNumber parsed;
    parsed.number = number->get<std::string>();
    const auto primary = entry.find("is_primary");
    // The type is checked before the read because get<bool>() throws on a value of another type; a
    // missing or odd flag counts as not primary.
    parsed.isPrimary = primary != entry.end() && primary->is_boolean() && primary->get<bool>();
    // Without its identifier the delete would go to the whole collection.
    const auto identifier = entry.find("e_mobile");
    if (identifier != entry.end() && identifier->is_string() && !identifier->get<std::string>().empty()) {
      parsed.encryptedNumber = identifier->get<std::string>();
    }
    numbers.push_back(std::move(parsed));
  }
  return numbers;
}

void PVSettingsRecoveryController::loadView() {
  ui::ViewController::loadView();
  const auto root = view();
  const double width = root->bounds().width();
  const auto self = sharedAs<PVSettingsRecoveryController>();
  // Each call of addArea moves this down by 150, which puts the three areas at 90, 240 and 390.
  double top = 90;
  // One area: a title, a description and a button.
  const auto addArea = [&](const char* areaName, std::weak_ptr<ui::View>& area, const char* titleName,
                           std::weak_ptr<ui::Label>& title, const char* descName, std::weak_ptr<ui::Label>& desc,
                           const char* buttonName, std::weak_ptr<ui::Button>& button,
                           void (PVSettingsRecoveryController::*action)(ui::Control&)) {
    auto box = std::make_shared<ui::View>(ui::Rect{0, top, width, kRecoveryAreaHeight});
    auto heading = std::make_shared<ui::Label>(ui::Rect{kRecoveryMargin, 0, width - 2 * kRecoveryMargin, 30});
    auto detail = std::make_shared<ui::Label>(ui::Rect{kRecoveryMargin, 30, width - 2 * kRecoveryMargin, 60});
    detail->setNumberOfLines(0);
    auto go = std::make_shared<RoundedButton>();
    go->setFrame({kRecoveryMargin, 96, 160, 40});
    go->addTarget(self, action, ui::ControlEvent::touchUpInside);
    box->addSubview(heading);
    box->addSubview(detail);
    box->addSubview(go);
    root->addSubview(box);
    registerOutlet(areaName, box);
    registerOutlet(titleName, heading);
    registerOutlet(descName, detail);
    registerOutlet(buttonName, go);
    area = box;
    title = heading;
    desc = detail;
    button = go;
    top += kRecoveryAreaHeight;
  };
  addArea("viewPassphrase", viewPassphrase, "labelPassphraseTitle", labelPassphraseTitle, "labelPassphraseDesc",
          labelPassphraseDesc, "buttonPassphrase", buttonPassphrase, &PVSettingsRecoveryController::addPassphrase);
  addArea("viewBackupCodes", viewBackupCodes, "labelBackupcodesTitle", labelBackupcodesTitle, "labelBackupcodesDesc",
          labelBackupcodesDesc, "buttonBackupcodes", buttonBackupcodes, &PVSettingsRecoveryController::generateCodes);
  addArea("viewRecoveryNumber", viewRecoveryNumber, "labelMobileTitle", labelMobileTitle, "labelMobileDesc",
          labelMobileDesc, "buttonMobile", buttonMobile, &PVSettingsRecoveryController::addRecoveryNumber);
  auto enabled = std::make_shared<ui::Label>(ui::Rect{width - 120, 0, 100, 30});
  enabled->setText("Enabled");
  // Used without a null check because addArea has just set the outlet and the root view holds the
  // area.
  viewPassphrase.lock()->addSubview(enabled);
  registerOutlet("labelEnabled", enabled);
  labelEnabled = enabled;

  auto table = std::make_shared<ui::TableView>(ui::Rect{0, kRecoveryAreaHeight, width, 0});
  table->registerCell(PVSettingsMobileCell::kReuseIdentifier, [] { return std::make_shared<PVSettingsMobileCell>(); });
  table->registerCell(PVSettingsRecoveryCell::kReuseIdentifier,
                      [] { return std::make_shared<PVSettingsRecoveryCell>(); });
  table->setDataSource(self);
  table->setDelegate(self);
  // The list starts with no height; fitNumberList later sets this constraint and the table's frame
  // to the same value.
  auto height = table->heightAnchor().constraintEqualToConstant(0);
  ui::LayoutConstraint::activate({height});
  viewRecoveryNumber.lock()->addSubview(table);
  registerOutlet("tableMobile", table);
  tableMobile = table;
  heightTableMobile = height;
  // Placed directly under the area's own content for now; fitNumberList moves it below the list
  // when it shows.
  auto failure = LoadFailureView::make(
      {kRecoveryMargin, kRecoveryAreaHeight, width - 2 * kRecoveryMargin, LoadFailureView::kHeight});
  viewRecoveryNumber.lock()->addSubview(failure);
  loadFailure_ = failure;
}

void PVSettingsRecoveryController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  setTitle(Localized::string("PVSettings_table_Recovery"));
  setTitles();
  if (const auto height = heightTableMobile.lock()) height->setConstant(0);
}

// The titles are set again here because the user's passphrase state may have changed on a screen
// opened from this one.
void PVSettingsRecoveryController::viewDidAppear(bool animated) {
  ui::ViewController::viewDidAppear(animated);
  setTitles();
  fetchNumbers();
}

// Writes the texts for an account that has nothing set up, then adjusts them to the current user.
// With no user the first set stays.
void PVSettingsRecoveryController::setTitles() {
  const auto text = [](const std::weak_ptr<ui::Label>& label, const char* key) {
    if (const auto shown = label.lock()) shown->setText(Localized::string(key));
  };
  const auto title = [](const std::weak_ptr<ui::Button>& button, const char* key) {
    if (const auto shown = button.lock()) shown->setTitle(Localized::string(key));
  };
  text(labelMobileTitle, "PVBackupPhone_title");
  text(labelMobileDesc, "PVBackupPhone_subtitle");
  title(buttonMobile, "PVBackupPhone_buttonTitle");
  text(labelBackupcodesTitle, "PVBackupcodes_title");
  text(labelBackupcodesDesc, "PVBackupcodes_subtitle");
  title(buttonBackupcodes, "PVBackupcodes_buttonTitle");
  text(labelPassphraseTitle, "PVPassphrase_title");
  text(labelPassphraseDesc, "PVPassphrase_subtitle_setup");
  title(buttonPassphrase, "PVPassphrase_buttonTitle_Set");
  // Hidden first and shown again below only when there is a passphrase, so a repeated call cannot
  // leave an outdated marker.
  if (const auto marker = labelEnabled.lock()) marker->setHidden(true);

  const auto user = PVUserHandler::shared()->getCurrentUser();
  if (!user) return;
  // The server's flag may not know of the passphrase the codes sync under, which the record holds.
  if (user->hasPassphrase.value_or(false) || user->passPhrase) {
    title(buttonPassphrase, "PVPassphrase_buttonTitle_Edit");
    text(labelPassphraseDesc, "PVPassphrase_subtitle_edit");
    if (const auto marker = labelEnabled.lock()) marker->setHidden(false);
  }
  // Only adding a number is switched off here; the numbers already listed keep their own buttons.
  if (!user->isSMSAllowed()) {
    if (const auto button = buttonMobile.lock()) {
      button->setEnabled(false);
      button->setAlpha(0.3);
    }
  }
  // Leaves the passphrase area alone on the screen. The number list and its failure view lie
  // inside the number area and disappear with it.
  if (user->isRecovery) {
    if (const auto area = viewBackupCodes.lock()) area->setHidden(true);
    if (const auto area = viewRecoveryNumber.lock()) area->setHidden(true);
  }
}

// Loads the numbers and replaces the list. The screen is held weakly, and both the retry and the
// end of a running deletion come back to this method.
void PVSettingsRecoveryController::fetchNumbers() {
  PVMFAPrefAPIHandler::shared()->getRecoveryNumber(
      ChangesUnderWay::currentKuid(),
      [weak = std::weak_ptr(sharedAs<PVSettingsRecoveryController>())](
          std::optional<nlohmann::json> reply, std::optional<platform::Error> error, const std::string& kuid) {
        // Another account's screens show now: these numbers are not theirs.
        const auto self = PVUserHandler::isCurrentKUID(kuid) ? weak.lock() : nullptr;
        if (!self) return;
        const auto list = ReplyMember::of(reply, error, "mfamobile", ReplyMember::Shape::objectList);
        const auto failure = self->loadFailure_.lock();
        // An empty list would read as an account without numbers: the failure is said instead.
        if (!list) {
          const auto why = UIViewControllerExtension::failureReason(*list.error);
          if (failure) {
            failure->show(Localized::string("PVBackupPhone_loadFailure"), why, [weak] {
              if (const auto self = weak.lock()) self->fetchNumbers();
            });
          }
          // The numbers from an earlier fetch stay listed; the area is only resized to make room
          // for the failure below them.
          return self->fitNumberList();
        }
        if (failure) failure->setHidden(true);
        self->mobileNumberArray = numbersFrom(*list.value);
        // A deletion started from a screen left is shown here until it ends, then the list anew.
        for (const auto& number : self->mobileNumberArray) {
          // A number without an identifier cannot have a deletion running, as the identifier is
          // part of the key.
          if (!number.encryptedNumber) continue;
          PVUIUtil::shared()->changesUnderWay().coverWhileRunning(
              ChangesUnderWay::recoveryNumber(kuid, *number.encryptedNumber), nullptr,
              [weak] {
                if (const auto self = weak.lock()) self->fetchNumbers();
              });
        }
        if (const auto table = self->tableMobile.lock()) table->reloadData();
        self->fitNumberList();
      });
}

// Sizes the list, its constraint and the area around it from the number of rows and the space
// left. Call it after mobileNumberArray or the failure view has changed, since it reads both.
void PVSettingsRecoveryController::fitNumberList() {
  const auto table = tableMobile.lock();
  const auto area = viewRecoveryNumber.lock();
  // The list takes what the screen has left below the number area's top and scrolls for the rest,
  // so that every number and its Delete stay in reach.
  const double room = area ? view()->bounds().height() - area->frame().minY() - kRecoveryAreaHeight : 0;
  // At least one row's height is allowed however little room there is. If a row were 50 high and
  // the room 120, two numbers would take 100 and five would take 120 and scroll; with a room of
  // 10, five would still get 50. No numbers give 0.
  const double listHeight =
      std::min(kRowHeight * static_cast<double>(mobileNumberArray.size()), std::max(kRowHeight, room));
  if (const auto height = heightTableMobile.lock()) height->setConstant(listHeight);
  // The number area grows with its list, and with what failed under it.
  if (!table || !area) return;
  auto frame = table->frame();
  frame.size.height = listHeight;
  table->setFrame(frame);
  double failureHeight = 0;
  if (const auto failure = loadFailure_.lock(); failure && !failure->isHidden()) {
    auto failureFrame = failure->frame();
    // Directly below the list, whose height has just changed. A hidden failure view is not moved
    // and adds nothing to the area.
    failureFrame.origin.y = kRecoveryAreaHeight + listHeight;
    failure->setFrame(failureFrame);
    failureHeight = failureFrame.height();
  }
  auto areaFrame = area->frame();
  areaFrame.size.height = kRecoveryAreaHeight + listHeight + failureHeight;
  area->setFrame(areaFrame);
}

void PVSettingsRecoveryController::addPassphrase(ui::Control&) { performSegue("PVPassphraseViewController"); }

void PVSettingsRecoveryController::addRecoveryNumber(ui::Control&) { performSegue("PVBackupPhoneViewController"); }

void PVSettingsRecoveryController::generateCodes(ui::Control&) { performSegue("PVBackupCodeViewController"); }

// Finds the number by the row that cellForRow stored in the button's tag, then asks before
// deleting. Nothing happens for a row past the end, a number without an identifier or one whose
// deletion is already running.
void PVSettingsRecoveryController::deleteNumberTapped(ui::Control& sender) {
  const auto index = static_cast<std::size_t>(std::max(sender.tag(), 0));
  if (index >= mobileNumberArray.size()) return;
  // A copy, not a reference, so that the pop-up and its callback do not depend on a vector that a
  // fetch may replace.
  const auto entry = mobileNumberArray[index];
  // The number is named now: the list may be fetched again before the user answers.
  if (!entry.encryptedNumber || isDeleting(*entry.encryptedNumber)) return;
  UIViewControllerExtension::showPopUpAlert(
      sharedAs<ui::ViewController>(), Localized::string("PVBackupPhone_alert_deleteNumber"),
      Localized::string("PVBackupPhone_alert_deleteNumber_subtitle") + entry.number, nullptr,
      UnicodeText::uppercased(Localized::string("Common_delete")), Localized::string("Common_cancel"),
      [self = sharedAs<PVSettingsRecoveryController>(), identifier = *entry.encryptedNumber] {
        self->deleteNumber(identifier);
      },
      {});
}

// Asks the shared register and not this screen, so a deletion started from an earlier instance of
// the screen counts too. The key joins account and identifier and has to be built the same way as
// in deleteNumber.
bool PVSettingsRecoveryController::isDeleting(const std::string& encryptedNumber) {
  return PVUIUtil::shared()->changesUnderWay().runs(ChangesUnderWay::recoveryNumber(ChangesUnderWay::currentKuid(), encryptedNumber));
}

// Registers the deletion, sends it and updates the list from the answer. The callback holds the
// screen strongly, so the screen lives until the answer is in.
void PVSettingsRecoveryController::deleteNumber(const std::string& encryptedNumber) {
  const auto kuid = ChangesUnderWay::currentKuid();
  // A second pop-up answered while the first deletion runs sends nothing.
  auto change = PVUIUtil::shared()->changesUnderWay().begin(ChangesUnderWay::recoveryNumber(kuid, encryptedNumber), nullptr);
  if (!change) return;
  // Reloaded after begin, so that cellForRow finds the deletion running, turns the spinner and
  // disables the button.
  if (const auto table = tableMobile.lock()) table->reloadData();
  PVMFAPrefAPIHandler::shared()->deleteRecoveryNumber(
      *change, encryptedNumber,
      [self = sharedAs<PVSettingsRecoveryController>(), encryptedNumber, change](
          std::optional<nlohmann::json>, std::optional<platform::Error> error, const std::string& kuid) {
        // Ended before anything else: the account check below may return early, and the reloads
        // further down would otherwise still draw the row as being deleted.
        change->end();
        // The answer is the account's that asked: once another is current, its screens say nothing of it.
        if (!PVUserHandler::isCurrentKUID(kuid)) return;
        if (error) {
          // The number stays in the list; the reload stops its spinner and makes the button usable
          // again.
          if (const auto table = self->tableMobile.lock()) table->reloadData();
          UIViewControllerExtension::showFailure(self, *error);
          return;
        }
        UIViewControllerExtension::showToast(self, Localized::string("PVBackupPhone_alert_deleteNumber_success"), true);
        auto& numbers = self->mobileNumberArray;
        // Matched by identifier, as the row may have moved if the list was fetched again
        // meanwhile. Numbers without an identifier are never removed here, because an empty
        // optional does not equal a string.
        numbers.erase(std::remove_if(numbers.begin(), numbers.end(),
                                     [&](const MobileNumber& each) { return each.encryptedNumber == encryptedNumber; }),
                      numbers.end());
        if (const auto table = self->tableMobile.lock()) table->reloadData();
      });
}

int PVSettingsRecoveryController::numberOfRows(ui::TableView&, int) {
  return static_cast<int>(mobileNumberArray.size());
}

// Fills a row that may have been used for another number before, so the spinner, the button and
// the mark are set in both directions and not only when they apply.
std::shared_ptr<ui::TableViewCell> PVSettingsRecoveryController::cellForRow(ui::TableView& table,
                                                                            const ui::IndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<PVSettingsMobileCell>(table.dequeueReusableCell(PVSettingsMobileCell::kReuseIdentifier));
  if (!cell) cell = std::make_shared<PVSettingsMobileCell>();
  // A row outside the list returns the cell unfilled instead of reading past the end.
  if (indexPath.row < 0 || indexPath.row >= static_cast<int>(mobileNumberArray.size())) return cell;
  const auto& entry = mobileNumberArray[static_cast<std::size_t>(indexPath.row)];
  if (const auto title = cell->titleLabel.lock()) title->setText(entry.number);
  const bool deleting = entry.encryptedNumber && isDeleting(*entry.encryptedNumber);
  if (const auto spinner = cell->deletionSpinner.lock()) {
    if (deleting) {
      spinner->startAnimating();
    } else {
      spinner->stopAnimating();
    }
  }
  if (const auto remove = cell->buttonAction.lock()) {
    // deleteNumberTapped reads the row back from this tag, so it has to be renewed each time the
    // cell is filled.
    remove->setTag(indexPath.row);
    remove->setEnabled(entry.encryptedNumber.has_value() && !deleting);
    // Without this a reused button would gain one more target on every pass, and a single tap
    // would call deleteNumberTapped several times.
    remove->removeActions(ui::ControlEvent::touchUpInside);
    remove->addTarget(sharedAs<PVSettingsRecoveryController>(), &PVSettingsRecoveryController::deleteNumberTapped,
                      ui::ControlEvent::touchUpInside);
  }
  if (const auto indicator = cell->primaryIndicator.lock()) {
    // Both states set a colour, since a reused row could otherwise keep the mark of a primary
    // number; a system colour steps in when the named one is not found.
    indicator->setBackgroundColor(entry.isPrimary ? ui::Color::named("PVPink").value_or(ui::Color::systemPurple())
                                                  : ui::Color::named("PVLightBG").value_or(ui::Color::white()));
  }
  return cell;
}

}  // namespace keyvant
