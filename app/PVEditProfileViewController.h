#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/NotificationToken.h"
#include "platform/ui/PickerViewDataSource.h"
#include "platform/ui/PickerViewDelegate.h"
#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/ViewController.h"

namespace platform {
struct Notification;
}

namespace platform::ui {
class Button;
class ImageView;
class Label;
class PickerView;
class ScrollView;
class TextField;
}  // namespace platform::ui

namespace keyvant {

class PVProfile;

// The current account's profile form: name, nick name, gender, language, country and time zone,
// with the account's e-mail and photo. Gender, language, country and time zone are chosen in one
// shared picker that replaces the keyboard. Save sends the profile only when a field differs from
// the stored profile, then reloads it and leaves. Views built in code.
class PVEditProfileViewController : public platform::ui::ViewController,
                                    public platform::ui::TextFieldDelegate,
                                    public platform::ui::PickerViewDataSource,
                                    public platform::ui::PickerViewDelegate {
 public:
  // An entry of a reference list: its text values by key (values of other kinds left out).
  using GeoEntry = std::map<std::string, std::string>;
  struct Gender {
    std::int64_t identifier;
    std::string displayName;
  };
  static constexpr double kPickerRowHeight = 55;

  std::weak_ptr<platform::ui::ImageView> imageUser;
  std::weak_ptr<platform::ui::ScrollView> scrollView;
  std::weak_ptr<platform::ui::Button> buttonSave;
  std::weak_ptr<platform::ui::Label> labelFullName, labelNickName, labelGender, labelLanguage, labelCountry,
      labelTimeZone;
  std::weak_ptr<platform::ui::TextField> fieldFullName, fieldNickName, fieldGender, fieldLanguage,
      fieldCountry, fieldTimeZone;
  std::weak_ptr<platform::ui::View> viewFullName, viewNickName, viewGender, viewLanguage, viewCountry,
      viewTimeZone, viewScrollContent;
  std::weak_ptr<platform::ui::Label> titleLabelFullName;
  std::weak_ptr<platform::ui::Label> labelEmail;
  // The field being edited, scrolled clear of the keyboard when it comes up.
  std::weak_ptr<platform::ui::TextField> activeField;
  std::shared_ptr<platform::ui::PickerView> pickerView;
  // The field being edited.
  std::weak_ptr<platform::ui::TextField> currentText;
  std::string selectedCountryCode;
  std::string selectedLanguageCode;
  // None while the profile has no gender and the user has chosen none.
  std::optional<std::int64_t> selectedGenderCode;
  std::vector<GeoEntry> timeZonesDict;
  std::vector<GeoEntry> languagesDict;
  std::vector<GeoEntry> countriesDict;

  void design();
  void fetchGeoDetails();
  void fetchUserProfile(std::function<void(const PVProfile& profile)> onComplete);
  using ProfileKept = std::function<void(std::shared_ptr<PVProfile> profile, std::optional<platform::Error> error,
                                         const std::string& kuid)>;
  // The account's profile as the server has it, kept on its record and its summary whatever shows
  // when it comes (nothing for an account that left), then handed on.
  static void fetchAndKeepProfile(const std::string& kuid, ProfileKept then);
  void setImage();
  void fillUI(const PVProfile& profile);
  void registerForKeyboardNotifications();
  void keyboardWasShown(const platform::Notification& notification);
  void keyboardWillBeHidden(const platform::Notification& notification);
  void tapPhoto();
  void setLabels();
  // Done in the picker's toolbar: the field takes the selected row.
  void nextButtonAction();
  static const std::vector<Gender>& genders();
  virtual void save();
  virtual void close();
  // A value changed from the profile the form shows, not sent: from Save on, the change is the
  // server's, until it refuses it.
  bool holdsUnsentInput() const override;

  // A list that could not be had opens no empty picker: the form says so and offers to ask again.
  bool shouldBeginEditing(platform::ui::TextField& field) override;
  // The picker opens on the row of the field's value.
  void didBeginEditing(platform::ui::TextField& field) override;
  bool shouldReturn(platform::ui::TextField& field) override;

  int numberOfComponents(platform::ui::PickerView& picker) override;
  int numberOfRows(platform::ui::PickerView& picker, int component) override;
  std::optional<double> rowHeight(platform::ui::PickerView& picker, int component) override;
  std::optional<std::string> titleForRow(platform::ui::PickerView& picker, int row, int component) override;
  void didSelectRow(platform::ui::PickerView& picker, int row, int component) override;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  // A reference list as the form keeps it; none for anything but an array.
  static std::vector<GeoEntry> geoEntries(const nlohmann::json& list);

 private:
  // The rows the picker offers for the field being edited.
  enum class PickerList { none, genders, countries, timeZones, languages };
  PickerList pickerList() const { return pickerListOf(currentText.lock().get()); }
  PickerList pickerListOf(const platform::ui::TextField* field) const;
  const std::vector<GeoEntry>* pickerEntries() const { return entriesOf(pickerList()); }
  const std::vector<GeoEntry>* entriesOf(PickerList list) const;
  // Languages, then time zones, then countries, each from the defaults once fetched; the chain stops
  // at the first that cannot be had. `done` hears whether all came, while the form lives.
  void fetchGeoLists(std::function<void(bool loaded)> done);
  // Says that `field`'s list could not be had; "Try again" asks for the lists again and, once they
  // came, opens the field's picker.
  void offerGeoListsAgain(const std::shared_ptr<platform::ui::TextField>& field, PickerList list);
  // The row holding the value the field being edited shows; none when no row holds it.
  std::optional<int> rowOfFieldValue() const;
  // Scrolls `activeField` into view when it lies within the keyboard's `height` or just above it.
  void keepActiveFieldVisible(double height);
  // The profile as the save sends it: every value of the form, leaving out only those the stored
  // profile lacks and the user left empty (or, for the gender, did not pick).
  struct ProfileValues {
    std::optional<std::string> firstName, nickName;
    std::optional<std::int64_t> gender;
    std::optional<std::string> country, language, timeZone;
  };
  ProfileValues valuesFor(const PVProfile& stored) const;
  // Whether the user changed a value from the stored profile.
  bool differsFrom(const PVProfile& stored) const;
  void update(const ProfileValues& values);
  // Save stays refused while the account's profile is being saved, from this form or another.
  void refuseSaveWhileSaving();
  // The entry of the picker's row: none for the blank row offered while the field holds no value
  // of the list.
  std::optional<std::size_t> entryAt(int row) const;
  // Pops the form when pushed, else dismisses it.
  void leave();
  std::weak_ptr<PVEditProfileViewController> weakSelf();

  // Saving is allowed once a profile came from the server.
  bool profileLoaded_ = false;
  // Where the reference lists stand: asked for at load, all in hand, one could not be had, or asked
  // for again after that.
  enum class GeoLists { loading, loaded, failed, askedAgain };
  GeoLists geoLists_ = GeoLists::loading;
  // The profile the form was filled with.
  std::shared_ptr<const PVProfile> shownProfile_;
  // What the form shows went with Save and was not refused.
  bool changeSent_ = false;
  // The field being edited holds no value of its list: the picker leads with a blank row, chosen
  // until the user turns the wheel, and Done on it keeps the field as it is.
  bool offersNoChoice_ = false;
  platform::NotificationToken keyboardShownToken_;
  platform::NotificationToken keyboardHiddenToken_;
};

}  // namespace keyvant
