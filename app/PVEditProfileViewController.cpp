/*
 * Shows the current account's profile as an editable form and sends changed values to the server.
 * On load two separate requests start: one chain brings the language, time zone and country lists
 * for the picker rows, the other brings the profile that fills the fields and the selected codes.
 * Gender, language, country and time zone share one picker: focusing a field decides its rows, and
 * the toolbar's Done copies the chosen row into the field. Saving needs a loaded profile; it
 * compares the form with the account's record, sends the values, reads the profile back and then
 * leaves. Answers come later, so callbacks hold the form weakly, and profile answers touch it only
 * while their account is still current.
 */
#include "app/PVEditProfileViewController.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

#include "app/AppAssets.h"
#include "app/ChangesUnderWay.h"
#include "app/MultiUserUtil/PVProfile.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVProfileImageViewController.h"
#include "app/PVUIUtil.h"
#include "app/PVUserPrefAPIHandler.h"
#include "app/PVUtil.h"
#include "app/UIViewControllerExtension.h"
#include "app/Utils/Localized.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Notification.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr double kProfileMargin = 20;
constexpr double kProfilePhotoSide = 100;
constexpr double kProfileRowHeight = 72;
constexpr double kProfileCaptionHeight = 24;
constexpr double kProfilePickerHeight = 200;
constexpr double kProfileToolbarHeight = 50;
constexpr double kProfilePhotoCornerRadius = 6;
// A field this close above the keyboard counts as hidden by it.
constexpr double kProfileKeyboardClearance = 40;
// Posted once the photo screen reports back; the text must equal the name the home screen listens
// for.
constexpr const char* kUpdateHome = "updateHome";

// A missing key reads as empty text, so callers can build titles and compare codes without
// checking for the key first.
std::string profileEntryText(const PVEditProfileViewController::GeoEntry& entry, const std::string& key) {
  const auto found = entry.find(key);
  return found == entry.end() ? std::string() : found->second;
}

// Entry values "A", "B" and "C" for the three keys give "(A) B C". A missing value leaves its
// brackets or spaces in place. This longer title is for the picker only; the field gets just
// DISPLAY_NAME.
std::string profileTimeZoneTitle(const PVEditProfileViewController::GeoEntry& entry) {
  return "(" + profileEntryText(entry, "GMT_TIME_STAMP") + ") " + profileEntryText(entry, "DISPLAY_NAME") +
         " " + profileEntryText(entry, "ID");
}

// Outlets are weak, so a view that is already gone is skipped.
template <class View>
void profileSetText(const std::weak_ptr<View>& weak, const std::string& text) {
  if (const auto view = weak.lock()) view->setText(text);
}

std::string profileFieldText(const std::weak_ptr<ui::TextField>& weak) {
  const auto field = weak.lock();
  return field ? field->text() : std::string();
}

// A value the profile lacks and one left empty are the same: the request leaves it out.
std::optional<std::string> profileValue(const std::string& shown, const std::optional<std::string>& stored) {
  // Clearing a stored "Ann" still returns an empty string, so the removal is sent; only a value
  // that was absent before and is still empty becomes nullopt.
  if (shown.empty() && !stored) return std::nullopt;
  return shown;
}

}  // namespace

// Given to callbacks that may outlive the screen, so a pending request does not keep the form
// alive.
std::weak_ptr<PVEditProfileViewController> PVEditProfileViewController::weakSelf() {
  return sharedAs<PVEditProfileViewController>();
}

// Each entry pairs the code that is sent with the key of its localized title. Picker rows are
// positions in this list, while selectedGenderCode holds the identifier, so code must convert
// between them through the entry even though the two numbers agree here.
const std::vector<PVEditProfileViewController::Gender>& PVEditProfileViewController::genders() {
  static const std::vector<Gender> all = {
      {0, "EditProfile_gender_male"}, {1, "EditProfile_gender_female"}, {2, "EditProfile_gender_NotToSay"}};
  return all;
}

// Turns a server list into string maps. Anything but an array gives no entries, and values that
// are not strings are dropped: [{"CODE":"en","N":1}, 5] gives two entries, the first with only
// CODE, the second empty.
std::vector<PVEditProfileViewController::GeoEntry> PVEditProfileViewController::geoEntries(
    const nlohmann::json& list) {
  std::vector<GeoEntry> entries;
  if (!list.is_array()) return entries;
  for (const auto& item : list) {
    GeoEntry entry;
    if (item.is_object()) {
      for (const auto& [key, value] : item.items()) {
        if (value.is_string()) entry[key] = value.get<std::string>();
      }
    }
    // An item that is not an object still takes a place, as an empty entry, so entry positions
    // match those in the server's list.
    entries.push_back(std::move(entry));
  }
  return entries;
}

// Builds the view tree in code. The outlets are weak pointers, so the views live through the tree
// handed to setView, not through these members.
void PVEditProfileViewController::loadView() {
  const auto bounds = ui::Application::shared().screenBounds();
  auto root = std::make_shared<ui::View>(bounds);
  root->setBackgroundColor(ui::Color::named("PVDefaultBG").value_or(ui::Color::white()));
  const double width = bounds.width();
  // Photo, heading and email come first: 2*20 + 100 + 2*24 + 20 puts the first row at 208. Six
  // rows of 72 and 80 points for the Save button make the content 208 + 432 + 80 = 720 high.
  const double rowsTop = 2 * kProfileMargin + kProfilePhotoSide + 2 * kProfileCaptionHeight + kProfileMargin;
  const double contentHeight = rowsTop + 6 * kProfileRowHeight + 80;
  auto scroll = std::make_shared<ui::ScrollView>(ui::Rect{0, 0, width, bounds.height()});
  scroll->setContentSize({width, contentHeight});
  auto content = std::make_shared<ui::View>(ui::Rect{0, 0, width, contentHeight});
  auto photo = std::make_shared<ui::ImageView>(
      ui::Rect{(width - kProfilePhotoSide) / 2, kProfileMargin, kProfilePhotoSide, kProfilePhotoSide});
  photo->setAccessibilityIdentifier("imageUser");
  // Needed for the tap recognizer that viewDidLoad adds: image views ignore touches by default.
  photo->setUserInteractionEnabled(true);
  const double headingTop = 2 * kProfileMargin + kProfilePhotoSide;
  auto heading = std::make_shared<ui::Label>(
      ui::Rect{kProfileMargin, headingTop, width - 2 * kProfileMargin, kProfileCaptionHeight});
  heading->setFont(AppAssets::font("NunitoSans-Bold", 20));
  auto email = std::make_shared<ui::Label>(ui::Rect{kProfileMargin, headingTop + kProfileCaptionHeight,
                                                    width - 2 * kProfileMargin, kProfileCaptionHeight});
  for (const auto& view :
       {std::static_pointer_cast<ui::View>(photo), std::static_pointer_cast<ui::View>(heading),
        std::static_pointer_cast<ui::View>(email)}) {
    content->addSubview(view);
  }
  // These three arrays run in parallel: one index picks the caption, field, container and name of
  // the same row. A new row needs an entry at the same place in each, and the fixed 6 in the
  // height and button sums must follow.
  const std::array<std::pair<std::weak_ptr<ui::Label>*, std::weak_ptr<ui::TextField>*>, 6> rows = {{
      {&labelFullName, &fieldFullName},
      {&labelNickName, &fieldNickName},
      {&labelGender, &fieldGender},
      {&labelLanguage, &fieldLanguage},
      {&labelCountry, &fieldCountry},
      {&labelTimeZone, &fieldTimeZone},
  }};
  const std::array<std::weak_ptr<ui::View>*, 6> containers = {&viewFullName, &viewNickName, &viewGender,
                                                              &viewLanguage, &viewCountry,  &viewTimeZone};
  const std::array<const char*, 6> names = {"FullName", "NickName", "Gender",
                                            "Language", "Country",  "TimeZone"};
  for (std::size_t index = 0; index < rows.size(); ++index) {
    // Row `index` starts at 208 + index * 72, so the third row (index 2) starts at 352. Within a
    // row the caption takes 24 points and the field 72 - 24 - 8 = 40.
    auto container = std::make_shared<ui::View>(
        ui::Rect{kProfileMargin, rowsTop + static_cast<double>(index) * kProfileRowHeight,
                 width - 2 * kProfileMargin, kProfileRowHeight});
    auto caption =
        std::make_shared<ui::Label>(ui::Rect{0, 0, width - 2 * kProfileMargin, kProfileCaptionHeight});
    caption->setFont(AppAssets::font("NunitoSans-SemiBold", 14));
    auto field = std::make_shared<ui::TextField>(ui::Rect{
        0, kProfileCaptionHeight, width - 2 * kProfileMargin, kProfileRowHeight - kProfileCaptionHeight - 8});
    field->setAccessibilityIdentifier(std::string("field") + names[index]);
    container->addSubview(caption);
    container->addSubview(field);
    content->addSubview(container);
    *rows[index].first = caption;
    *rows[index].second = field;
    *containers[index] = container;
    registerOutlet(std::string("field") + names[index], field);
  }
  // The button starts at 208 + 432 + 20 = 660 and ends at 704, which leaves 16 points of the
  // content below it.
  auto save = std::make_shared<ui::Button>(ui::Rect{
      kProfileMargin, rowsTop + 6 * kProfileRowHeight + kProfileMargin, width - 2 * kProfileMargin, 44});
  save->setTitle(Localized::string("Common_save"));
  save->addTarget(sharedAs<PVEditProfileViewController>(), &PVEditProfileViewController::save,
                  ui::ControlEvent::touchUpInside);
  content->addSubview(save);
  scroll->addSubview(content);
  root->addSubview(scroll);
  setView(root);
  imageUser = photo;
  scrollView = scroll;
  buttonSave = save;
  viewScrollContent = content;
  titleLabelFullName = heading;
  labelEmail = email;
  registerOutlet("imageUser", photo);
  registerOutlet("buttonSave", save);
  setTitle(Localized::string("PVSettings_editProfile"));
  // A second Save, in the navigation bar, runs the same method as the button in the content. It
  // stays reachable while an overlay covers the view, which is why refuseSaveWhileSaving disables
  // it separately.
  auto saveItem =
      ui::BarButtonItem::withTitle(Localized::string("Common_save"), ui::BarButtonItemStyle::done);
  saveItem->setTarget(sharedAs<PVEditProfileViewController>(), &PVEditProfileViewController::save);
  navigationItem().setRightBarButtonItem(saveItem);
  auto closeItem = ui::BarButtonItem::withTitle(Localized::string("PV_accountChooser_close"));
  closeItem->setTarget(sharedAs<PVEditProfileViewController>(), &PVEditProfileViewController::close);
  navigationItem().setLeftBarButtonItem(closeItem);
}

// setLabels comes before the requests because it creates the picker and sets the field delegates.
// The two requests do not wait for each other, and each shows and removes its own overlay.
void PVEditProfileViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  view()->setNeedsLayout();
  view()->layoutIfNeeded();
  for (const auto& item : navigationItem().rightBarButtonItems()) {
    item->setTitleFont(AppAssets::font("Nunito Sans-ExtraBold", 15));
  }
  setLabels();
  design();
  fetchGeoDetails();
  if (const auto photo = imageUser.lock()) {
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addTarget(sharedAs<PVEditProfileViewController>(), &PVEditProfileViewController::tapPhoto);
    // The recognizer leaves the touch to the view as well instead of cancelling it.
    tap->setCancelsTouchesInView(false);
    photo->addGestureRecognizer(tap);
  }
  setImage();
  registerForKeyboardNotifications();
  fetchUserProfile([weak = weakSelf()](const PVProfile& profile) {
    if (const auto form = weak.lock()) form->fillUI(profile);
  });
  // A save of the profile from a form left runs on: this one waits for it.
  PVUIUtil::shared()->changesUnderWay().coverWhileRunning(ChangesUnderWay::profile(ChangesUnderWay::currentKuid()), view());
  refuseSaveWhileSaving();
}

// Disables the bar's Save while a profile save of the current account runs, including one begun by
// an earlier form. With no view passed there is nothing to cover; the call only tells whether a
// save runs and brings the callback that enables the item again.
void PVEditProfileViewController::refuseSaveWhileSaving() {
  const auto& items = navigationItem().rightBarButtonItems();
  const auto save = items.empty() ? nullptr : items.front();
  if (!save) return;
  // The bar lies outside the overlay: its Save is refused by itself until the save ends.
  const bool saving = PVUIUtil::shared()->changesUnderWay().coverWhileRunning(
      ChangesUnderWay::profile(ChangesUnderWay::currentKuid()), nullptr,
      [weakSave = std::weak_ptr(save)] {
        if (const auto item = weakSave.lock()) item->setEnabled(true);
      });
  save->setEnabled(!saving);
}

void PVEditProfileViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  design();
}

// Runs in a later turn of the main queue, so it looks the form and photo up again and does nothing
// if either is gone by then. Rounding needs masksToBounds as well, since the radius alone does not
// clip the image.
void PVEditProfileViewController::design() {
  platform::DispatchQueue::main()->async([weak = weakSelf()] {
    const auto form = weak.lock();
    const auto photo = form ? form->imageUser.lock() : nullptr;
    if (!photo) return;
    photo->layer().cornerRadius = kProfilePhotoCornerRadius;
    photo->layer().masksToBounds = true;
  });
}

// Also called after a failed save, so it must bear repeating: the heading goes back to the name on
// the account's record, and the picker and toolbar are replaced by new ones. The fields' text and
// the selected codes stay as they are.
void PVEditProfileViewController::setLabels() {
  const auto current = PVUserHandler::shared()->getCurrentUser();
  profileSetText(titleLabelFullName, current && current->profile ? current->profile->fullName() : "");
  profileSetText(labelFullName, Localized::string("EditProfile_fullName"));
  profileSetText(labelNickName, Localized::string("EditProfile_nickName"));
  profileSetText(labelGender, Localized::string("EditProfile_gender"));
  profileSetText(labelLanguage, Localized::string("EditProfile_language"));
  profileSetText(labelCountry, Localized::string("EditProfile_country"));
  profileSetText(labelTimeZone, Localized::string("EditProfile_timezone"));
  const auto self = sharedAs<PVEditProfileViewController>();
  for (const auto& weak :
       {fieldFullName, fieldNickName, fieldGender, fieldLanguage, fieldCountry, fieldTimeZone}) {
    if (const auto field = weak.lock()) field->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(self));
  }
  const double width = view()->bounds().width();
  // One picker serves four fields. It has no rows of its own; it asks this form, whose answers
  // depend on the field being edited, so it must be reloaded whenever the field changes.
  pickerView = std::make_shared<ui::PickerView>(ui::Rect{0, 0, width, kProfilePickerHeight});
  pickerView->setDelegate(std::weak_ptr<ui::PickerViewDelegate>(self));
  pickerView->setDataSource(std::weak_ptr<ui::PickerViewDataSource>(self));
  pickerView->setBackgroundColor(ui::Color::named("PVDefaultBG").value_or(ui::Color::white()));
  auto toolbar = std::make_shared<ui::Toolbar>(
      ui::Rect{0, 0, ui::Application::shared().screenBounds().width(), kProfileToolbarHeight});
  toolbar->setBarStyle(ui::BarStyle::standard);
  toolbar->setTintColor(ui::Color::named("PVPink").value_or(ui::Color::systemPurple()));
  auto done = ui::BarButtonItem::withTitle(Localized::string("Common_done"), ui::BarButtonItemStyle::done);
  done->setTarget(self, &PVEditProfileViewController::nextButtonAction);
  toolbar->setItems({ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::flexibleSpace), done});
  // Only these four fields swap the keyboard for the picker. Full name and nickname keep the
  // keyboard and are typed freely.
  for (const auto& weak : {fieldGender, fieldLanguage, fieldCountry, fieldTimeZone}) {
    const auto field = weak.lock();
    if (!field) continue;
    field->setInputView(pickerView);
    field->setInputAccessoryView(toolbar);
  }
  pickerView->reloadAllComponents();
}

// Without a current user the screen is left as it is. An absent or empty photo shows the "avatar"
// asset.
void PVEditProfileViewController::setImage() {
  const auto current = PVUserHandler::shared()->getCurrentUser();
  if (!current) return;
  profileSetText(labelEmail, current->userEmail.value_or(""));
  const auto photo = imageUser.lock();
  if (!photo) return;
  const auto image = current->photoData && !current->photoData->empty()
                         ? ui::Image::fromData(*current->photoData)
                         : ui::Image::named("avatar");
  photo->setImage(image);
}

// A failure is not reported here. It is kept in geoLists_, and the user hears of it on tapping a
// field whose list is empty.
void PVEditProfileViewController::fetchGeoDetails() {
  fetchGeoLists([](bool) {});
}

// Fetches languages, then time zones, then countries, stopping at the first failure. Lists that
// came before it are kept: if time zones fail, the language field works while the time zone and
// country fields offer another try. `done` runs only if the form still lives, and after geoLists_
// is set, so it can rely on the new state.
void PVEditProfileViewController::fetchGeoLists(std::function<void(bool loaded)> done) {
  const auto weak = weakSelf();
  // The lists come one after the other: the overlay goes where the chain ends, and the form, while
  // it lives, keeps whether a list could not be had or all came.
  const auto overlay = PVUIUtil::shared()->showLoadingScreen(view());
  const auto ended = [weak, done, overlay](bool loaded) {
    // Removed before the form is looked up, so the overlay goes even when the form has closed
    // meanwhile.
    PVUIUtil::shared()->removeLoadingScreen(overlay);
    const auto form = weak.lock();
    if (!form) return;
    form->geoLists_ = loaded ? GeoLists::loaded : GeoLists::failed;
    done(loaded);
  };
  PVUtil::shared()->getAllLanguages([weak, ended](std::optional<nlohmann::json> languages) {
    const auto form = weak.lock();
    // A form that is gone ends the chain too, through `ended`, so that the overlay is still
    // removed and no further list is requested.
    if (!form || !languages) return ended(false);
    form->languagesDict = geoEntries(*languages);
    PVUtil::shared()->getAlltimeZones([weak, ended](std::optional<nlohmann::json> timeZones) {
      const auto form = weak.lock();
      if (!form || !timeZones) return ended(false);
      form->timeZonesDict = geoEntries(*timeZones);
      PVUtil::shared()->getAllCountries([weak, ended](std::optional<nlohmann::json> countries) {
        const auto form = weak.lock();
        if (!form || !countries) return ended(false);
        form->countriesDict = geoEntries(*countries);
        ended(true);
      });
    });
  });
}

void PVEditProfileViewController::offerGeoListsAgain(const std::shared_ptr<ui::TextField>& field,
                                                     PickerList list) {
  // The message names the list of the tapped field, though trying again fetches the three lists
  // anew.
  const char* const failure = list == PickerList::countries   ? "EditProfile_countries_loadFailure"
                              : list == PickerList::languages ? "EditProfile_languages_loadFailure"
                                                              : "EditProfile_timeZones_loadFailure";
  UIViewControllerExtension::showPopUpAlert(
      sharedAs<ui::ViewController>(), std::nullopt, Localized::string(failure), nullptr,
      Localized::string("Common_tryAgain"), Localized::string("Common_cancel"),
      [weak = weakSelf(), field = std::weak_ptr(field)] {
        const auto form = weak.lock();
        if (!form) return;
        // Set before the request starts: until the answer comes, tapping a field with an empty
        // list neither opens it nor brings up a second alert.
        form->geoLists_ = GeoLists::askedAgain;
        form->fetchGeoLists([field](bool) {
          // Failed again, the field says so again as it opens.
          if (const auto tapped = field.lock()) tapped->becomeFirstResponder();
        });
      },
      {});
}

// Loads the profile of the account that is current now. The answer is dropped if another account
// is current when it comes; otherwise an error is shown, and `onComplete` runs only with a
// profile.
void PVEditProfileViewController::fetchUserProfile(std::function<void(const PVProfile& profile)> onComplete) {
  const auto overlay = PVUIUtil::shared()->showLoadingScreen(view());
  fetchAndKeepProfile(ChangesUnderWay::currentKuid(),
                      [weak = weakSelf(), onComplete = std::move(onComplete), overlay](
                          std::shared_ptr<PVProfile> profile, std::optional<platform::Error> error,
                          const std::string& kuid) {
                        PVUIUtil::shared()->removeLoadingScreen(overlay);
                        const auto form = PVUserHandler::isCurrentKUID(kuid) ? weak.lock() : nullptr;
                        if (!form) return;
                        if (error) return UIViewControllerExtension::showFailure(form, *error);
                        if (!profile) return;
                        // This flag is what lets save() send anything, and shownProfile_ is what
                        // holdsUnsentInput compares the fields with. Both are set before
                        // onComplete fills the fields.
                        form->profileLoaded_ = true;
                        form->shownProfile_ = profile;
                        onComplete(*profile);
                      });
}

// Needs no form, so the account's record is updated even after the screen has closed. `then` runs
// in each case, after the record was written, so a caller that leaves the screen finds the new
// profile in place.
void PVEditProfileViewController::fetchAndKeepProfile(const std::string& kuid, ProfileKept then) {
  PVUserPrefAPIHandler::shared()->fetchProfileDetails(
      kuid, [then = std::move(then)](std::shared_ptr<PVProfile> profile, std::optional<platform::Error> error,
                                     const std::string& kuid) {
        // The user is looked up by the id that came with the answer, not taken from what is
        // current now. On a failed request, or for an account that is no longer there, no record
        // is touched.
        if (const auto user = profile ? PVUserHandler::shared()->getUser(kuid) : nullptr) {
          user->profile = profile;
          user->save();
          PVUserHandler::shared()->updateUserDetails(kuid, std::nullopt);
        }
        then(std::move(profile), std::move(error), kuid);
      });
}

// Writes both the shown text and the codes behind it; they must change together, because the codes
// are sent while the user sees the text. Absent values become empty, except the gender code, which
// stays unset. The time zone has no separate code: its text is the value.
void PVEditProfileViewController::fillUI(const PVProfile& profile) {
  profileSetText(titleLabelFullName, profile.fullName());
  profileSetText(fieldFullName, profile.firstName.value_or(""));
  profileSetText(fieldNickName, profile.displayName.value_or(""));
  profileSetText(fieldGender, profile.gender.value_or(""));
  profileSetText(fieldCountry, profile.country());
  profileSetText(fieldLanguage, profile.language());
  profileSetText(fieldTimeZone, profile.timeZone.value_or(""));
  selectedCountryCode = profile.countryCode.value_or("");
  selectedGenderCode = profile.genderCode;
  selectedLanguageCode = profile.languageCode.value_or("");
}

// The notification center holds these blocks, so they capture the form weakly.
void PVEditProfileViewController::registerForKeyboardNotifications() {
  auto& center = platform::NotificationCenter::defaultCenter();
  const auto weak = weakSelf();
  keyboardShownToken_ = center.addObserver(ui::Keyboard::kWillShowNotification, nullptr,
                                           [weak](const platform::Notification& note) {
                                             if (const auto form = weak.lock()) form->keyboardWasShown(note);
                                           });
  keyboardHiddenToken_ = center.addObserver(ui::Keyboard::kWillHideNotification, nullptr,
                                            [weak](const platform::Notification& note) {
                                              if (const auto form = weak.lock())
                                                form->keyboardWillBeHidden(note);
                                            });
}

void PVEditProfileViewController::keyboardWasShown(const platform::Notification& notification) {
  double height = 0;
  if (notification.userInfo && notification.userInfo->is_object()) {
    // value() with a default bears a missing key but throws on JSON that is not an object, hence
    // the is_object checks. When no height can be read it stays 0, which means no inset.
    const auto frame = notification.userInfo->value(ui::Keyboard::kFrameBeginUserInfoKey, nlohmann::json());
    if (frame.is_object() && frame.value("height", nlohmann::json()).is_number()) {
      height = frame["height"].get<double>();
    }
  }
  if (const auto scroll = scrollView.lock()) {
    scroll->setContentInset({0, 0, height, 0});
    scroll->setScrollIndicatorInsets({0, 0, height, 0});
  }
  keepActiveFieldVisible(height);
}

// Scrolls only if the field's top left corner lies outside the uncovered part. With a view 800
// high and a keyboard of 300, that part ends at 800 - 300 - 40 = 460: a field starting at 400
// stays put, one at 500 is scrolled.
void PVEditProfileViewController::keepActiveFieldVisible(double height) {
  const auto field = activeField.lock();
  const auto scroll = scrollView.lock();
  const auto content = viewScrollContent.lock();
  if (!field || !scroll || !content) return;
  auto uncovered = view()->bounds();
  uncovered.size.height -= height + kProfileKeyboardClearance;
  if (uncovered.contains(field->convertPoint({0, 0}, *view()))) return;
  // The keyboard covers the scroll view's last `height` points, so the field's frame is asked to
  // show with that much room below it.
  const auto origin = field->convertPoint({0, 0}, *content);
  const auto size = field->frame().size;
  scroll->scrollRectToVisible({origin.x, origin.y, size.width, size.height + height}, true);
}

// Undoes the insets of keyboardWasShown and ends editing, so no field keeps the focus once the
// keyboard or picker is gone.
void PVEditProfileViewController::keyboardWillBeHidden(const platform::Notification&) {
  if (const auto scroll = scrollView.lock()) {
    scroll->setContentInset({});
    scroll->setScrollIndicatorInsets({});
  }
  view()->endEditing(true);
}

void PVEditProfileViewController::tapPhoto() {
  const auto current = PVUserHandler::shared()->getCurrentUser();
  PVProfileImageViewController::presentFrom(
      sharedAs<ui::ViewController>(), current && current->photoData ? ui::Image::fromData(*current->photoData) : nullptr,
      [weak = weakSelf()](std::shared_ptr<const ui::Image> photo) {
        const auto form = weak.lock();
        if (const auto view = form ? form->imageUser.lock() : nullptr) {
          view->setImage(photo);
          // A null photo clears the image and hides the view; a later photo shows it again.
          view->setHidden(!photo);
        }
        // Sent even if the form is gone by then, since the listeners do not depend on it.
        platform::NotificationCenter::defaultCenter().post(kUpdateHome);
      });
}

// A null list means there is nothing to load (the typed fields and gender), so the field opens at
// once; an empty list is one that has no entries yet. After a failure the field stays shut and a
// retry is offered. In any state but failed or askedAgain the field opens even with an empty list.
bool PVEditProfileViewController::shouldBeginEditing(ui::TextField& field) {
  const auto list = pickerListOf(&field);
  const auto* entries = entriesOf(list);
  if (!entries || !entries->empty()) return true;
  if (geoLists_ == GeoLists::failed) {
    offerGeoListsAgain(std::static_pointer_cast<ui::TextField>(field.shared_from_this()), list);
  }
  // Asked for again, the list opens the field once it comes.
  return geoLists_ != GeoLists::failed && geoLists_ != GeoLists::askedAgain;
}

void PVEditProfileViewController::didBeginEditing(ui::TextField& field) {
  // Set first, because the picker's rows, titles and selection below are worked out for the field
  // being edited.
  currentText = std::static_pointer_cast<ui::TextField>(field.shared_from_this());
  activeField = currentText;
  if (!pickerView) return;
  const auto row = rowOfFieldValue();
  const auto* entries = pickerEntries();
  const bool listed = pickerList() == PickerList::genders || (entries && !entries->empty());
  // A field whose value matches no entry gets a blank row on top, so opening the picker and
  // pressing Done does not choose the first entry by accident. The flag must be set before the
  // reload and the selection, since the row count and titles read it.
  offersNoChoice_ = !row && listed;
  pickerView->reloadAllComponents();
  pickerView->selectRow(row ? *row : 0, 0, false);
}

// Turns a picker row into a list position. With the blank row, row 0 gives nothing and row 3 gives
// entry 2; without it, row 3 is entry 3. A negative row also gives nothing.
std::optional<std::size_t> PVEditProfileViewController::entryAt(int row) const {
  const int entry = offersNoChoice_ ? row - 1 : row;
  if (entry < 0) return std::nullopt;
  return static_cast<std::size_t>(entry);
}

// Looks the current value up by its code, not by the visible text, except for time zones. The
// result is a list position without the blank row's shift; that fits, because the blank row exists
// only when nothing is found here. Among equal entries the first wins.
std::optional<int> PVEditProfileViewController::rowOfFieldValue() const {
  const auto position = [](const auto& list, const auto& holdsValue) -> std::optional<int> {
    const auto found = std::find_if(list.begin(), list.end(), holdsValue);
    if (found == list.end()) return std::nullopt;
    return static_cast<int>(found - list.begin());
  };
  // A value that is empty names no row.
  const auto entryHolding = [](const std::string& key, const std::string& value) {
    return [key, value](const GeoEntry& entry) {
      return !value.empty() && profileEntryText(entry, key) == value;
    };
  };
  switch (pickerList()) {
    case PickerList::genders:
      // No gender yet names no row.
      return position(genders(),
                      [this](const Gender& gender) { return gender.identifier == selectedGenderCode; });
    case PickerList::countries:
      return position(countriesDict, entryHolding("ISO2_CODE", selectedCountryCode));
    case PickerList::languages:
      return position(languagesDict, entryHolding("CODE", selectedLanguageCode));
    case PickerList::timeZones:
      // The field keeps the entry's display name, which is what is saved.
      return position(timeZonesDict, entryHolding("DISPLAY_NAME", profileFieldText(fieldTimeZone)));
    case PickerList::none:
      break;
  }
  return std::nullopt;
}

// Turning the wheel changes nothing by itself; the row is read in nextButtonAction when Done is
// pressed.
void PVEditProfileViewController::didSelectRow(ui::PickerView&, int, int) {}

PVEditProfileViewController::PickerList PVEditProfileViewController::pickerListOf(
    const ui::TextField* field) const {
  // Checked first because an expired outlet also yields a null pointer, and a null field would
  // then match it.
  if (!field) return PickerList::none;
  if (field == fieldGender.lock().get()) return PickerList::genders;
  if (field == fieldCountry.lock().get()) return PickerList::countries;
  if (field == fieldTimeZone.lock().get()) return PickerList::timeZones;
  if (field == fieldLanguage.lock().get()) return PickerList::languages;
  return PickerList::none;
}

// Null and empty differ for callers: null means the field has no loaded list, empty means its list
// has no entries. Genders return null since they come from genders(), so callers treat them
// separately.
const std::vector<PVEditProfileViewController::GeoEntry>* PVEditProfileViewController::entriesOf(
    PickerList list) const {
  switch (list) {
    case PickerList::countries:
      return &countriesDict;
    case PickerList::timeZones:
      return &timeZonesDict;
    case PickerList::languages:
      return &languagesDict;
    case PickerList::genders:
    case PickerList::none:
      break;
  }
  return nullptr;
}

int PVEditProfileViewController::numberOfComponents(ui::PickerView&) { return 1; }

// Genders give 3 rows, or 4 with the blank one. A field without a list gives 0.
int PVEditProfileViewController::numberOfRows(ui::PickerView&, int) {
  const int blank = offersNoChoice_ ? 1 : 0;
  if (pickerList() == PickerList::genders) return blank + static_cast<int>(genders().size());
  const auto* entries = pickerEntries();
  return entries ? blank + static_cast<int>(entries->size()) : 0;
}

std::optional<double> PVEditProfileViewController::rowHeight(ui::PickerView&, int) {
  return kPickerRowHeight;
}

std::optional<std::string> PVEditProfileViewController::titleForRow(ui::PickerView&, int row, int) {
  if (offersNoChoice_ && row == 0) return "";
  const auto entry = entryAt(row);
  if (!entry) return std::nullopt;
  const auto index = *entry;
  if (pickerList() == PickerList::genders) {
    // The position is capped at the last gender, so a row beyond the list cannot read outside it.
    return Localized::string(genders()[std::min(index, genders().size() - 1)].displayName);
  }
  const auto* entries = pickerEntries();
  if (!entries || index >= entries->size()) return std::nullopt;
  if (pickerList() == PickerList::timeZones) return profileTimeZoneTitle((*entries)[index]);
  // An entry without a DISPLAY_NAME has no title, but its row still counts, so rows and entries
  // stay aligned.
  const auto name = (*entries)[index].find("DISPLAY_NAME");
  return name == (*entries)[index].end() ? std::nullopt : std::optional(name->second);
}

// Commits the picker's row for the field being edited and then closes the picker. It is the one
// place where a picked row reaches the form's values.
void PVEditProfileViewController::nextButtonAction() {
  const auto field = currentText.lock();
  if (!field || !pickerView) return;
  const auto chosen = entryAt(pickerView->selectedRow(0));
  const auto* entries = pickerEntries();
  // Without a chosen row (a list without rows, or the blank row) the field keeps its value.
  if (chosen && pickerList() == PickerList::genders) {
    const auto& gender = genders()[std::min(*chosen, genders().size() - 1)];
    selectedGenderCode = gender.identifier;
    field->setText(Localized::string(gender.displayName));
  } else if (chosen && entries && *chosen < entries->size()) {
    const auto& entry = (*entries)[*chosen];
    // Code and text are taken from the same entry: one with ISO2_CODE "DE" and DISPLAY_NAME
    // "Germany" sets the code "DE" and shows "Germany". A time zone sets only the text, which is
    // also what is sent.
    if (pickerList() == PickerList::countries) selectedCountryCode = profileEntryText(entry, "ISO2_CODE");
    if (pickerList() == PickerList::languages) selectedLanguageCode = profileEntryText(entry, "CODE");
    field->setText(profileEntryText(entry, "DISPLAY_NAME"));
  }
  field->resignFirstResponder();
}

// Return moves the focus down in the order of the rows. After the last field, or if the next one
// is gone, it closes the keyboard. A next field with a picker may still refuse the focus through
// shouldBeginEditing.
bool PVEditProfileViewController::shouldReturn(ui::TextField& field) {
  const std::array order = {fieldFullName, fieldNickName, fieldGender,
                            fieldLanguage, fieldCountry,  fieldTimeZone};
  const auto at = std::find_if(order.begin(), order.end(), [&](const std::weak_ptr<ui::TextField>& weak) {
    return weak.lock().get() == &field;
  });
  const auto next = at != order.end() && at + 1 != order.end() ? (at + 1)->lock() : nullptr;
  if (next) {
    next->becomeFirstResponder();
  } else {
    field.resignFirstResponder();
  }
  return true;
}

// The order here must follow the members of ProfileValues. Most of them have the same type, so two
// swapped values would compile and be saved under the wrong names.
PVEditProfileViewController::ProfileValues PVEditProfileViewController::valuesFor(const PVProfile& stored) const {
  // The codes are what is sent; a gender stays unset until the user picks one.
  return {profileValue(profileFieldText(fieldFullName), stored.firstName),
          profileValue(profileFieldText(fieldNickName), stored.displayName),
          selectedGenderCode,
          profileValue(selectedCountryCode, stored.countryCode),
          profileValue(selectedLanguageCode, stored.languageCode),
          profileValue(profileFieldText(fieldTimeZone), stored.timeZone)};
}

// Absent and empty count as equal, as in profileValue: nothing stored and an empty field is no
// change, a stored "Ann" and an empty field is one. The gender is compared as an optional, so
// unset differs from code 0.
bool PVEditProfileViewController::differsFrom(const PVProfile& stored) const {
  const auto differs = [](const std::string& shown, const std::optional<std::string>& kept) {
    return shown != kept.value_or("");
  };
  return differs(profileFieldText(fieldFullName), stored.firstName) ||
         differs(profileFieldText(fieldNickName), stored.displayName) || selectedGenderCode != stored.genderCode ||
         differs(selectedCountryCode, stored.countryCode) || differs(selectedLanguageCode, stored.languageCode) ||
         differs(profileFieldText(fieldTimeZone), stored.timeZone);
}

// Once a change is sent its input no longer counts as unsent; a failed save clears changeSent_,
// and the differences count again.
bool PVEditProfileViewController::holdsUnsentInput() const {
  // A form whose profile never came shows none: what is typed there is held all the same.
  return !changeSent_ && differsFrom(shownProfile_ ? *shownProfile_ : PVProfile());
}

void PVEditProfileViewController::save() {
  // Ends typing before the fields are read. A picker row that was turned to but not confirmed with
  // Done is not part of what is saved.
  view()->endEditing(true);
  const auto self = sharedAs<PVEditProfileViewController>();
  // Until a profile came, the codes are only the form's defaults: sending them would overwrite
  // the server's profile.
  if (!profileLoaded_) {
    return UIViewControllerExtension::showToast(self, Localized::string("EditProfile_notLoaded"), false);
  }
  const auto current = PVUserHandler::shared()->getCurrentUser();
  // `stored` may refer to this empty profile, so it has to live as long as that reference. Without
  // a stored profile, each value filled in counts as a change.
  const PVProfile none;
  const auto& stored = current && current->profile ? *current->profile : none;
  // An unchanged form closes without a request. The comparison is with the account's record, not
  // with shownProfile_, so a record updated meanwhile is taken into account.
  if (!differsFrom(stored)) return leave();
  update(valuesFor(stored));
}

void PVEditProfileViewController::update(const ProfileValues& values) {
  // The save runs until the profile is read again: only then may it be sent anew.
  auto change = PVUIUtil::shared()->changesUnderWay().begin(ChangesUnderWay::profile(ChangesUnderWay::currentKuid()), view());
  // No change is handed out while one for this account is running, so a second Save sends nothing.
  if (!change) return;
  changeSent_ = true;
  // Must follow begin(): only then is there a running change for it to find and disable the bar's
  // Save.
  refuseSaveWhileSaving();
  PVUserPrefAPIHandler::shared()->updateProfileDetails(
      *change, values.firstName, values.nickName, values.gender, values.country, values.language, values.timeZone,
      [weak = weakSelf(), change](std::optional<nlohmann::json>, std::optional<platform::Error> error,
                                  const std::string& kuid) {
        // Tested anew at each call, because the account may change or the form may close between
        // the save's answer and the read that follows.
        const auto shown = [weak, kuid] { return PVUserHandler::isCurrentKUID(kuid) ? weak.lock() : nullptr; };
        if (error) {
          // Each way out of these callbacks ends the change first, whether or not a form is left.
          // Otherwise the overlay would stay and later saves for this account would be refused.
          change->end();
          const auto form = shown();
          if (!form) return;
          // The server did not take the values, so they count as unsent input again and can be
          // saved once more.
          form->changeSent_ = false;
          UIViewControllerExtension::showFailure(form, *error);
          return form->setLabels();
        }
        if (const auto form = shown()) UIViewControllerExtension::showToast(form, Localized::string("Common_success"), true);
        // The account's record takes the saved profile whatever shows by then.
        fetchAndKeepProfile(kuid, [shown, change](std::shared_ptr<PVProfile> profile,
                                                  std::optional<platform::Error> error, const std::string&) {
          change->end();
          const auto form = shown();
          if (!form) return;
          // The form stays with what it sent until the saved profile could be read back.
          if (error) return UIViewControllerExtension::showFailure(form, *error);
          if (!profile) return;
          form->profileLoaded_ = true;
          form->shownProfile_ = profile;
          // Leaving waits until the record holds the saved profile, so the screen beneath can read
          // the new values.
          form->leave();
        });
      });
}

// Pops only when this form is on top and something lies below it. As the only screen of its stack,
// or outside one, it is closed through closeScreen; with another screen on top, a pop would remove
// that one instead.
void PVEditProfileViewController::leave() {
  const auto stack = navigationController();
  if (stack && stack->viewControllers().size() > 1 && stack->viewControllers().back().get() == this) {
    stack->popViewController(true);
  } else {
    UIViewControllerExtension::closeScreen(sharedAs<PVEditProfileViewController>(), true);
  }
}

// Saves nothing: values that were not sent go with the form.
void PVEditProfileViewController::close() {
  view()->endEditing(true);
  leave();
}

}  // namespace keyvant
