/*
 * Exercises the profile form from the settings screen through to the server: loading the profile
 * and the geo lists, editing by text and picker, saving, leaving, the photo and the keyboard. The
 * fixture signs in account 1001 with a known profile, and openForm() pushes the form over the
 * settings screen. A test then acts through screen or the form itself, waits with settle(), and
 * compares the fields, the recorded requests and the profile the server holds. The form loads
 * while openForm() runs, so answers meant for that load must be set up before it, and failures
 * meant for the save after it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/MultiUserUtil/PVProfile.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/PVEditProfileViewController.h"
#include "app/PVProfileImageViewController.h"
#include "app/PVSettingsViewController.h"
#include "app/PVUIUtil.h"
#include "app/UIStoryboardExtension.h"
#include "app/Utils/Localized.h"
#include "platform/foundation/Notification.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ScreenRenderer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewQuery.h"
#include "platform/ui/Window.h"
#include "tests/app/signout/SignOutFixture.h"
#include "tests/app/support/AppUtility.h"
#include "tests/app/support/SignedInAccount.h"

namespace profiletest {
namespace {

using keyvant::Localized;
using keyvant::PVEditProfileViewController;
namespace ui = platform::ui;

// Loading and saving use the same path, so the tests tell them apart by GET and PUT.
const std::string kProfilePath = signouttest::kSelf + "/profile";
constexpr const char* kGeoPath = "/api/public/v1/geodetails";

class ProfileFormTest : public signouttest::SignOutFixture {
 protected:
  ProfileFormTest() {
    signInAccount("1001");
    // In the JSON that the form sends, these values are fN, nN, g, c, l and t in this order; the
    // empty second one has no key there.
    server().accounts().updateProfile("1001", {"Meera", "", "mee", 1, "IN", "ta", "India Standard Time"});
  }
  // The form pushed onto a navigation stack presented over the window's root, loaded.
  std::shared_ptr<PVEditProfileViewController> openForm() {
    // The settings screen stays at the bottom of the stack, so a form that leaves uncovers it and
    // formShows() turns false.
    auto start = keyvant::UIStoryboardExtension::instantiate<keyvant::PVSettingsViewController>(
        "PVSettingsViewController");
    stack = ui::NavigationController::withRootViewController(start);
    stack->setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
    appRoot()->present(stack, false);
    drainMain();
    EXPECT_TRUE(screen.tap(ui::ViewQuery::identifier("buttonEditProfile")));
    // Waits for the profile and the lists, so the fields are filled when the form is returned.
    settle();
    // Null if something other than the form is on top, which is why the tests assert the result
    // before using it.
    return std::dynamic_pointer_cast<PVEditProfileViewController>(stack->topViewController());
  }
  // The order matters: first the pending work ends, then the main queue runs what that work left
  // behind for the screen.
  void settle() {
    EXPECT_TRUE(waitUntilIdle());
    drainMain();
  }
  static std::string text(const std::weak_ptr<ui::TextField>& field) { return field.lock()->text(); }
  bool formShows(const std::shared_ptr<PVEditProfileViewController>& form) const {
    return stack->topViewController() == form;
  }
  // Geo lists answered by `reply` for the list named by "get".
  void answerGeoLists(std::function<std::optional<nlohmann::json>(const std::string& list)> reply) {
    // The handler captures reply by value because it runs long after this call has returned. No
    // value from reply becomes a 500 with an error body; anything else is sent as a 200.
    kelo.accounts().handle("GET", kGeoPath, [reply](const localkelo::RecordedRequest& request) {
      localkelo::Response response;
      const auto body = reply(request.queryItem("get").value_or(""));
      response.status = body ? 200 : 500;
      response.body = body ? body->dump()
                           : R"({"status_code":500,"errors":[{"code":"Z999","message":"Lists are down"}]})";
      return response;
    });
  }

  std::shared_ptr<ui::NavigationController> stack;
};

TEST_F(ProfileFormTest, FillsTheFormFromTheServersProfileAndTheLists) {
  const auto form = openForm();
  ASSERT_TRUE(form);
  EXPECT_EQ(text(form->fieldFullName), "Meera");
  EXPECT_EQ(text(form->fieldNickName), "mee");
  // The server holds codes and the form shows names: 1 becomes Female, IN becomes India and ta
  // becomes Tamil. The codes are checked separately below.
  EXPECT_EQ(text(form->fieldGender), Localized::string("Common_female"));
  EXPECT_EQ(text(form->fieldCountry), "India");
  EXPECT_EQ(text(form->fieldLanguage), "Tamil");
  EXPECT_EQ(text(form->fieldTimeZone), "India Standard Time");
  // The heading takes the nickname "mee", not the full name "Meera".
  EXPECT_EQ(form->titleLabelFullName.lock()->text(), "mee");
  EXPECT_EQ(form->labelEmail.lock()->text(), "1001@kelo.test");
  EXPECT_EQ(form->selectedCountryCode, "IN");
  EXPECT_EQ(form->selectedLanguageCode, "ta");
  EXPECT_EQ(form->selectedGenderCode, 1);
  EXPECT_EQ(form->languagesDict.size(), 3u);
  EXPECT_EQ(form->timeZonesDict.size(), 2u);
  EXPECT_EQ(form->countriesDict.size(), 3u);
  EXPECT_EQ(stored("1001")->profile->displayName, "mee");
  // Having no superview means that the loading view was taken off the screen again.
  EXPECT_FALSE(keyvant::PVUIUtil::shared()->loadingView()->superview());
  // The fetched names reach the single-sign-on user details, without a photo.
  const auto details = apptest::userDetailsOf(servicestest::kConfiguration, "1001");
  ASSERT_TRUE(details);
  std::vector<std::string> texts;
  // A value that is not text gets a marker instead of being skipped, so photo data among the
  // details would make the comparison below fail.
  for (const auto& value : *details)
    texts.push_back(value.stringValue() ? *value.stringValue() : "(not text)");
  EXPECT_EQ(texts, (std::vector<std::string>{"mee", "1001@kelo.test", "mee"}));
}

// One failing list with the number of entries expected in the lists before and at it. The lists
// load in the order languages, time zones, countries.
struct GeoFailureCase {
  const char* name;
  const char* failing;
  std::size_t languages;
  std::size_t timeZones;
};

class ProfileGeoChainTest : public ProfileFormTest, public ::testing::WithParamInterface<GeoFailureCase> {};

// With "timezones" failing, languages has 1 entry, time zones 0, and countries is never filled.
// Countries come last, so that list is empty in all three cases.
TEST_P(ProfileGeoChainTest, TheChainStopsAtTheFirstListThatFails) {
  const std::string failing = GetParam().failing;
  // Every list that succeeds holds a single entry, so a size of 1 means loaded and 0 means failed
  // or not reached.
  answerGeoLists([failing](const std::string& list) -> std::optional<nlohmann::json> {
    if (list == failing) return std::nullopt;
    if (list == "languages")
      return nlohmann::json{{"LANGUAGE", {{{"CODE", "de"}, {"DISPLAY_NAME", "German"}}}}};
    if (list == "timezones") return nlohmann::json{{"TIMEZONE", {{{"ID", "Europe/Berlin"}}}}};
    return nlohmann::json{{"COUNTRY", {{{"ISO2_CODE", "DE"}, {"DISPLAY_NAME", "Germany"}}}}};
  });
  const auto form = openForm();
  ASSERT_TRUE(form);
  EXPECT_EQ(form->languagesDict.size(), GetParam().languages);
  EXPECT_EQ(form->timeZonesDict.size(), GetParam().timeZones);
  EXPECT_TRUE(form->countriesDict.empty());
  // The profile still came.
  EXPECT_EQ(text(form->fieldNickName), "mee");
}

INSTANTIATE_TEST_SUITE_P(Lists, ProfileGeoChainTest,
                         ::testing::Values(GeoFailureCase{"Languages", "languages", 0, 0},
                                           GeoFailureCase{"TimeZones", "timezones", 1, 0},
                                           GeoFailureCase{"Countries", "countries", 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileFormTest, ACodeTheLocaleCannotNameShowsItselfAndStillComparesEqual) {
  // No name is found for XZ, so the field falls back to the code. Saving must still see the
  // profile as unchanged, or a user who edited nothing would send a PUT.
  server().accounts().updateProfile("1001", {"Meera", "", "mee", 1, "XZ", "ta", "India Standard Time"});
  const auto form = openForm();
  ASSERT_TRUE(form);
  EXPECT_EQ(text(form->fieldCountry), "XZ");
  form->save();
  settle();
  EXPECT_TRUE(requestsTo("PUT", kProfilePath).empty());
  EXPECT_FALSE(formShows(form));
}

TEST_F(ProfileFormTest, DoneInThePickerTakesTheSelectedRowsCode) {
  const auto form = openForm();
  ASSERT_TRUE(form);
  struct Case {
    const char* field;
    std::string row;
    std::string shown;
  };
  // Row title and field text differ for the time zone: the row reads offset, name and ID, while
  // the field takes the name alone.
  const std::vector<Case> cases = {
      {"fieldCountry", "Germany", "Germany"},
      {"fieldLanguage", "English", "English"},
      {"fieldTimeZone", "(GMT+01:00) Central European Time Europe/Berlin", "Central European Time"},
      {"fieldGender", Localized::string("EditProfile_gender_NotToSay"),
       Localized::string("EditProfile_gender_NotToSay")},
  };
  for (const auto& test : cases) {
    ASSERT_TRUE(screen.tap(ui::ViewQuery::identifier(test.field))) << test.field;
    EXPECT_EQ(form->pickerView->rowHeight(0), 55);
    ASSERT_TRUE(screen.pickRow(test.row)) << test.field;
    ASSERT_TRUE(screen.tap(ui::ViewQuery::title(Localized::string("Common_done")))) << test.field;
    EXPECT_EQ(screen.find<ui::TextField>(ui::ViewQuery::identifier(test.field))->text(), test.shown);
    // Done also takes the picker off the screen, so the next field starts with none open.
    EXPECT_FALSE(form->pickerView->superview()) << test.field;
  }
  // The codes must follow the picked rows, since the codes are what a save sends: Germany gives
  // DE, English gives en and the last gender row gives 2.
  EXPECT_EQ(form->selectedCountryCode, "DE");
  EXPECT_EQ(form->selectedLanguageCode, "en");
  EXPECT_EQ(form->selectedGenderCode, 2);
}

// A picker opens on the field's value, none of which is its first row: Done and Save leave the
// server's profile as it was.
struct PickerCase {
  const char* name;
  const char* field;
  std::string row;
  std::string shown;
};

// GoogleTest calls this to describe a parameter in its output, which then shows the case's name
// instead of raw bytes.
void PrintTo(const PickerCase& each, std::ostream* out) { *out << each.name; }

class ProfilePickerTest : public ProfileFormTest, public ::testing::WithParamInterface<PickerCase> {
 protected:
  ProfilePickerTest() {
    // Runs after the base constructor and replaces its time zone, so that the expected row is not
    // the first one, where a picker that ignored the field's value would also open.
    server().accounts().updateProfile("1001", {"Meera", "", "mee", 1, "IN", "ta", "Central European Time"});
  }
};

TEST_P(ProfilePickerTest, OpensOnTheFieldsValueAndDoneChangesNothing) {
  // Compared with the server's profile at the end, so a change by any route would show, not just
  // one by PUT.
  const auto held = server().accounts().profile("1001");
  const auto form = openForm();
  ASSERT_TRUE(form);
  ASSERT_TRUE(screen.tap(ui::ViewQuery::identifier(GetParam().field)));
  // Checked before Done, so a picker opened on the wrong row fails here and not later as a changed
  // field.
  EXPECT_EQ(form->pickerView->title(form->pickerView->selectedRow(0), 0), GetParam().row);
  ASSERT_TRUE(screen.tap(ui::ViewQuery::title(Localized::string("Common_done"))));
  EXPECT_EQ(screen.find<ui::TextField>(ui::ViewQuery::identifier(GetParam().field))->text(),
            GetParam().shown);
  ASSERT_TRUE(screen.tap(ui::ViewQuery::title(Localized::string("Common_save"))));
  settle();
  EXPECT_TRUE(requestsTo("PUT", kProfilePath).empty());
  EXPECT_EQ(server().accounts().profile("1001"), held);
  EXPECT_FALSE(formShows(form));
}

INSTANTIATE_TEST_SUITE_P(Pickers, ProfilePickerTest,
                         ::testing::Values(PickerCase{"Gender", "fieldGender", "Female", "Female"},
                                           PickerCase{"Language", "fieldLanguage", "Tamil", "Tamil"},
                                           PickerCase{"Country", "fieldCountry", "India", "India"},
                                           PickerCase{"TimeZone", "fieldTimeZone",
                                                      "(GMT+01:00) Central European Time Europe/Berlin",
                                                      "Central European Time"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A value no row holds is kept by Done until a row is turned to.
TEST_F(ProfileFormTest, DoneKeepsAValueThePickerDoesNotListUntilARowIsPicked) {
  server().accounts().updateProfile("1001", {"Meera", "", "mee", 1, "XZ", "ta", "Atlantis Time"});
  const auto form = openForm();
  ASSERT_TRUE(form);
  // Done is pressed without turning to a row, so both fields must keep text that matches no row.
  for (const auto* field : {"fieldCountry", "fieldTimeZone"}) {
    ASSERT_TRUE(screen.tap(ui::ViewQuery::identifier(field)));
    ASSERT_TRUE(screen.tap(ui::ViewQuery::title(Localized::string("Common_done"))));
  }
  EXPECT_EQ(text(form->fieldCountry), "XZ");
  EXPECT_EQ(text(form->fieldTimeZone), "Atlantis Time");
  EXPECT_EQ(form->selectedCountryCode, "XZ");
  // The same picker is opened again; this time a row is picked, and it replaces both the text and
  // the code XZ.
  ASSERT_TRUE(screen.tap(ui::ViewQuery::identifier("fieldCountry")));
  ASSERT_TRUE(screen.pickRow("Germany"));
  ASSERT_TRUE(screen.tap(ui::ViewQuery::title(Localized::string("Common_done"))));
  EXPECT_EQ(text(form->fieldCountry), "Germany");
  EXPECT_EQ(form->selectedCountryCode, "DE");
}

TEST_F(ProfileFormTest, SavingWithoutAChangeSendsNothingAndLeaves) {
  const auto form = openForm();
  ASSERT_TRUE(form);
  ASSERT_TRUE(screen.tap(ui::ViewQuery::title(Localized::string("Common_save"))));
  settle();
  // Leaving without a PUT shows that Save compares the form with the loaded profile first.
  EXPECT_TRUE(requestsTo("PUT", kProfilePath).empty());
  EXPECT_FALSE(formShows(form));
}

// A value the profile lacks stays missing until the user picks one: the pickers open on no
// value, Done keeps the fields empty, and Save has nothing to send.
TEST_F(ProfileFormTest, AnUntouchedProfileLackingValuesIsSavedUnchanged) {
  // The missing gender is no value at all, while the missing nickname and time zone are empty
  // text. Both kinds have to survive an untouched save.
  const localkelo::AccountProfile lacking{"Meera", "", "", std::nullopt, "IN", "ta", ""};
  server().accounts().updateProfile("1001", lacking);
  const auto form = openForm();
  ASSERT_TRUE(form);
  for (const auto* field : {"fieldGender", "fieldLanguage", "fieldCountry", "fieldTimeZone"}) {
    ASSERT_TRUE(screen.tap(ui::ViewQuery::identifier(field))) << field;
    ASSERT_TRUE(screen.tap(ui::ViewQuery::title(Localized::string("Common_done")))) << field;
  }
  EXPECT_EQ(text(form->fieldGender), "");
  EXPECT_EQ(text(form->fieldNickName), "");
  EXPECT_EQ(text(form->fieldTimeZone), "");
  EXPECT_EQ(text(form->fieldCountry), "India");
  ASSERT_TRUE(screen.tap(ui::ViewQuery::title(Localized::string("Common_save"))));
  settle();
  // Had Done taken a first row for any of the missing values, the form would differ from the
  // profile and a PUT would appear here.
  EXPECT_TRUE(requestsTo("PUT", kProfilePath).empty());
  EXPECT_EQ(server().accounts().profile("1001"), lacking);
  EXPECT_FALSE(formShows(form));
}

// A change sends the whole profile, each value as the form holds it.
TEST_F(ProfileFormTest, AChangeSendsTheWholeProfileThenReloadsAndLeaves) {
  const auto form = openForm();
  ASSERT_TRUE(form);
  // Typing adds to the text already there, so "mee" becomes "meerani".
  ASSERT_TRUE(screen.typeText(ui::ViewQuery::identifier("fieldNickName"), "rani"));
  ASSERT_TRUE(screen.tap(ui::ViewQuery::identifier("fieldCountry")));
  ASSERT_TRUE(screen.pickRow("United States"));
  ASSERT_TRUE(screen.tap(ui::ViewQuery::title(Localized::string("Common_done"))));
  // Opening the form has already fetched the profile, so the reload is recognised as one GET more
  // than this count.
  const auto profileGets = requestsTo("GET", kProfilePath).size();
  ASSERT_TRUE(screen.tap(ui::ViewQuery::title(Localized::string("Common_save"))));
  settle();
  const auto puts = requestsTo("PUT", kProfilePath);
  ASSERT_EQ(puts.size(), 1u);
  // Both sides are parsed, so key order and spacing do not matter. Fields that were not touched,
  // such as fN and t, are sent along with the two changed ones.
  EXPECT_EQ(nlohmann::json::parse(puts[0].body),
            nlohmann::json::parse(
                R"({"profile":{"fN":"Meera","nN":"meerani","g":1,"c":"US","l":"ta","t":"India Standard Time"}})"));
  EXPECT_EQ(requestsTo("GET", kProfilePath).size(), profileGets + 1);
  EXPECT_TRUE(toastShows(Localized::string("Common_success")));
  EXPECT_FALSE(formShows(form));
  const auto held = server().accounts().profile("1001");
  EXPECT_EQ(held, (localkelo::AccountProfile{"Meera", "", "meerani", 1, "US", "ta", "India Standard Time"}));
  // The reload after the save brings the new nickname into the locally stored account too.
  EXPECT_EQ(stored("1001")->profile->displayName, "meerani");
}

// What a person types goes to the server whatever its bytes: those that are not UTF-8 arrive as
// U+FFFD, in either name, and the profile is saved.
TEST_F(ProfileFormTest, TypedNamesWithBytesThatAreNotUTF8AreSavedWithThemReplaced) {
  // In the first case \xff and \xfe can start no UTF-8 sequence, so each becomes its own U+FFFD
  // (EF BF BD). In the second, \xc3 opens a two-byte sequence that "(" cannot continue, so \xc3
  // alone is replaced and "(" is kept.
  const struct {
    const char* field;
    const char* key;
    const char* typed;
    const char* sent;
  } cases[] = {{"fieldFullName", "fN", " \xff\xfe", "Meera \xEF\xBF\xBD\xEF\xBF\xBD"},
               {"fieldNickName", "nN", "\xc3(", "mee\xEF\xBF\xBD("}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    // The round before has saved a changed name, so the profile is put back to make the expected
    // text the same starting point plus what was typed.
    server().accounts().updateProfile("1001", {"Meera", "", "mee", 1, "IN", "ta", "India Standard Time"});
    // Requests pile up over the rounds; the count before the save shows that this round added
    // exactly one.
    const auto before = requestsTo("PUT", kProfilePath).size();
    const auto form = openForm();
    ASSERT_TRUE(form);
    ASSERT_TRUE(screen.typeText(ui::ViewQuery::identifier(c.field), c.typed));
    ASSERT_TRUE(screen.tap(ui::ViewQuery::title(Localized::string("Common_save"))));
    settle();
    const auto puts = requestsTo("PUT", kProfilePath);
    ASSERT_EQ(puts.size(), before + 1);
    EXPECT_EQ(nlohmann::json::parse(puts.back().body)["profile"][c.key], c.sent);
    EXPECT_TRUE(toastShows(Localized::string("Common_success")));
    EXPECT_FALSE(formShows(form));
    // Takes down this round's stack, as openForm() presents a new one over the same root.
    stack->dismiss(false);
    drainMain();
  }
}

// A picker for a value the profile lacks shows no row as chosen, and Done on it keeps the field
// empty; once a row is picked it is taken. The save leaves out only what the profile lacks.
TEST_F(ProfileFormTest, APickerForAMissingValueShowsNoRowChosen) {
  server().accounts().updateProfile("1001", {"Meera", "", "", std::nullopt, "IN", "ta", ""});
  const auto form = openForm();
  ASSERT_TRUE(form);
  ASSERT_TRUE(screen.tap(ui::ViewQuery::identifier("fieldGender")));
  // Works on the text rendering of the window, where a row is its quoted title and a chosen row is
  // followed by " (selected)".
  const auto picker = ui::ScreenRenderer::renderKeyWindow();
  for (const auto* gender : {"EditProfile_gender_male", "EditProfile_gender_female", "EditProfile_gender_NotToSay"}) {
    const auto row = "\"" + Localized::string(gender) + "\"";
    // Makes sure that the row is on screen at all; without this the check for a missing
    // "(selected)" would pass on an empty picker.
    EXPECT_NE(picker.find(row), std::string::npos) << picker;
    EXPECT_EQ(picker.find(row + " (selected)"), std::string::npos) << picker;
  }
  ASSERT_TRUE(screen.tap(ui::ViewQuery::title(Localized::string("Common_done"))));
  EXPECT_EQ(text(form->fieldGender), "");

  // The same picker again, now with a row picked, to show that the empty choice does not stick.
  ASSERT_TRUE(screen.tap(ui::ViewQuery::identifier("fieldGender")));
  ASSERT_TRUE(screen.pickRow(Localized::string("EditProfile_gender_female")));
  ASSERT_TRUE(screen.tap(ui::ViewQuery::title(Localized::string("Common_done"))));
  EXPECT_EQ(text(form->fieldGender), Localized::string("EditProfile_gender_female"));
  ASSERT_TRUE(screen.tap(ui::ViewQuery::title(Localized::string("Common_save"))));
  settle();
  const auto puts = requestsTo("PUT", kProfilePath);
  ASSERT_EQ(puts.size(), 1u);
  // Gender has the picked code 1, while the nickname and time zone that are still missing go out
  // as empty text.
  EXPECT_EQ(nlohmann::json::parse(puts[0].body),
            nlohmann::json::parse(R"({"profile":{"fN":"Meera","nN":"","g":1,"c":"IN","l":"ta","t":""}})"));
}

TEST_F(ProfileFormTest, AFailedUpdateKeepsTheFormWithTheEdits) {
  const auto form = openForm();
  ASSERT_TRUE(form);
  // Set after the form has loaded, so that just the update is refused.
  failOnServer("PUT", kProfilePath, 400, "Invalid profile");
  ASSERT_TRUE(screen.typeText(ui::ViewQuery::identifier("fieldFullName"), "X"));
  form->save();
  settle();
  EXPECT_TRUE(toastShows("Invalid profile"));
  EXPECT_TRUE(formShows(form));
  // The typed X is still in the field, so the user can try again without retyping.
  EXPECT_EQ(text(form->fieldFullName), "MeeraX");
  EXPECT_FALSE(keyvant::PVUIUtil::shared()->loadingView()->superview());
}

TEST_F(ProfileFormTest, AFailedReloadAfterTheUpdateKeepsTheForm) {
  const auto form = openForm();
  ASSERT_TRUE(form);
  // Set after the first load, so the PUT succeeds and the GET that follows it is the one to fail.
  failOnServer("GET", kProfilePath, 500, "Profile is down");
  ASSERT_TRUE(screen.typeText(ui::ViewQuery::identifier("fieldFullName"), "X"));
  form->save();
  settle();
  EXPECT_TRUE(toastShows("Profile is down"));
  EXPECT_TRUE(formShows(form));
  // The server already has the new name although the form stays open, because the update itself
  // went through.
  EXPECT_EQ(server().accounts().profile("1001")->firstName, "MeeraX");
}

TEST_F(ProfileFormTest, NothingIsSentBeforeAProfileLoaded) {
  // Set before opening, so the form never receives a profile.
  failOnServer("GET", kProfilePath, 500, "Profile is down");
  const auto form = openForm();
  ASSERT_TRUE(form);
  EXPECT_TRUE(toastShows("Profile is down"));
  ASSERT_TRUE(screen.typeText(ui::ViewQuery::identifier("fieldFullName"), "Someone"));
  form->save();
  settle();
  EXPECT_TRUE(requestsTo("PUT", kProfilePath).empty());
  EXPECT_TRUE(toastShows(Localized::string("EditProfile_notLoaded")));
  EXPECT_TRUE(formShows(form));
  // The country is still IN: a form that was never filled must not overwrite the profile with its
  // empty fields.
  EXPECT_EQ(server().accounts().profile("1001")->country, "IN");
}

TEST_F(ProfileFormTest, DoneWithoutRowsOrOnAnEntryWithoutItsKeysChangesNothingOrReadsEmptyText) {
  // Three kinds of odd answer: no languages at all, a time zone whose ID is a number and which has
  // no other keys, and a country with a name but no code.
  answerGeoLists([](const std::string& list) -> std::optional<nlohmann::json> {
    if (list == "languages") return nlohmann::json{{"LANGUAGE", nlohmann::json::array()}};
    if (list == "timezones") return nlohmann::json{{"TIMEZONE", {{{"ID", 7}}}}};
    return nlohmann::json{{"COUNTRY", {{{"DISPLAY_NAME", "Nowhere"}}}}};
  });
  const auto form = openForm();
  ASSERT_TRUE(form);
  ASSERT_TRUE(screen.tap(ui::ViewQuery::identifier("fieldLanguage")));
  EXPECT_EQ(form->pickerView->numberOfRows(0), 0);
  ASSERT_TRUE(screen.tap(ui::ViewQuery::title(Localized::string("Common_done"))));
  // With no rows there is nothing to take, so the text and the code both stay.
  EXPECT_EQ(text(form->fieldLanguage), "Tamil");
  EXPECT_EQ(form->selectedLanguageCode, "ta");
  ASSERT_TRUE(screen.tap(ui::ViewQuery::identifier("fieldTimeZone")));
  // The zone is at row 1 here. Its missing or non-text parts read as empty, so the pattern
  // "(offset) name ID" shrinks to the brackets and the two spaces.
  EXPECT_EQ(form->pickerView->title(1, 0), "()  ");
  ASSERT_TRUE(screen.pickRow(1));
  ASSERT_TRUE(screen.tap(ui::ViewQuery::title(Localized::string("Common_done"))));
  EXPECT_EQ(text(form->fieldTimeZone), "");
  ASSERT_TRUE(screen.tap(ui::ViewQuery::identifier("fieldCountry")));
  ASSERT_TRUE(screen.pickRow("Nowhere"));
  ASSERT_TRUE(screen.tap(ui::ViewQuery::title(Localized::string("Common_done"))));
  EXPECT_EQ(text(form->fieldCountry), "Nowhere");
  // The name is taken from the row, while the missing ISO2_CODE reads as empty text and replaces
  // IN.
  EXPECT_EQ(form->selectedCountryCode, "");
}

TEST_F(ProfileFormTest, CloseLeavesThePushedOrThePresentedForm) {
  const auto pushed = openForm();
  ASSERT_TRUE(pushed);
  pushed->close();
  settle();
  EXPECT_FALSE(formShows(pushed));
  // Closing a pushed form goes back one step; the stack itself is still presented, so it is
  // dismissed before the second half.
  EXPECT_TRUE(presentedOverRoot());
  appRoot()->dismiss(false);
  drainMain();
  // Presented by itself, with no navigation stack to go back in, so close() has to dismiss it.
  const auto presented =
      keyvant::UIStoryboardExtension::instantiate<PVEditProfileViewController>("PVEditProfileViewController");
  appRoot()->present(presented, false);
  settle();
  presented->close();
  settle();
  EXPECT_FALSE(presentedOverRoot());
}

TEST_F(ProfileFormTest, ANewPhotoIsShownAndTellsHome) {
  const auto form = openForm();
  ASSERT_TRUE(form);
  int homeUpdates = 0;
  const auto token = platform::NotificationCenter::defaultCenter().addObserver(
      "updateHome", nullptr, [&](const platform::Notification&) { ++homeUpdates; });
  form->tapPhoto();
  settle();
  // The photo editor comes in a navigation stack of its own, presented over the one that holds the
  // form.
  const auto photoStack =
      std::dynamic_pointer_cast<ui::NavigationController>(stack->presentedViewController());
  ASSERT_TRUE(photoStack);
  const auto editor =
      std::dynamic_pointer_cast<keyvant::PVProfileImageViewController>(photoStack->viewControllers().front());
  ASSERT_TRUE(editor && editor->updatedCallback);
  EXPECT_FALSE(editor->image);
  const auto photo = ui::Image::fromData(apptest::onePixelPNG());
  // The test calls the callback itself, in place of a user who picks a photo in the editor.
  editor->updatedCallback(photo);
  EXPECT_EQ(form->imageUser.lock()->image(), photo);
  EXPECT_FALSE(form->imageUser.lock()->isHidden());
  // Null means that the photo was removed: the image view is hidden, and home is told as it was
  // for a new photo, which makes two updates.
  editor->updatedCallback(nullptr);
  EXPECT_TRUE(form->imageUser.lock()->isHidden());
  EXPECT_EQ(homeUpdates, 2);
}

TEST_F(ProfileFormTest, TheKeyboardsBeginFrameInsetsTheFormAndReturnMovesOn) {
  const auto form = openForm();
  ASSERT_TRUE(form);
  ASSERT_TRUE(screen.tap(ui::ViewQuery::identifier("fieldNickName")));
  const auto scroll = form->scrollView.lock();
  // The bottom inset equals the keyboard's height, which lets the lower fields scroll into view
  // above it.
  EXPECT_EQ(scroll->contentInset(), (ui::EdgeInsets{0, 0, ui::Keyboard::kHeight, 0}));
  EXPECT_EQ(scroll->scrollIndicatorInsets(), (ui::EdgeInsets{0, 0, ui::Keyboard::kHeight, 0}));
  // Return moves to the gender field, whose picker comes with its Done bar.
  EXPECT_TRUE(form->fieldNickName.lock()->pressReturn());
  EXPECT_TRUE(form->fieldGender.lock()->isEditing());
  EXPECT_EQ(form->pickerView->numberOfRows(0), 3);
  EXPECT_TRUE(screen.find(ui::ViewQuery::title(Localized::string("Common_done"))) ||
              form->fieldGender.lock()->inputAccessoryView()->superview());
  // The height is the begin frame's, not the end frame's.
  platform::Notification resized{ui::Keyboard::kWillShowNotification, nullptr,
                                 std::make_shared<const nlohmann::json>(nlohmann::json{
                                     {ui::Keyboard::kFrameBeginUserInfoKey, {{"height", 120}}},
                                     {ui::Keyboard::kFrameEndUserInfoKey, {{"height", 340}}}})};
  form->keyboardWasShown(resized);
  EXPECT_EQ(scroll->contentInset(), (ui::EdgeInsets{0, 0, 120, 0}));
  form->fieldTimeZone.lock()->becomeFirstResponder();
  // Return on the time zone field moves to no other field. It ends editing, and the inset goes
  // back to zero with the keyboard.
  EXPECT_TRUE(form->fieldTimeZone.lock()->pressReturn());
  EXPECT_FALSE(form->fieldTimeZone.lock()->isEditing());
  EXPECT_EQ(scroll->contentInset(), ui::EdgeInsets{});
}

TEST_F(ProfileFormTest, TheFieldBeingEditedIsScrolledClearOfTheKeyboard) {
  const auto form = openForm();
  ASSERT_TRUE(form);
  const auto scroll = form->scrollView.lock();
  // Window coordinates grow downwards, so a field is clear of the keyboard when its bottom edge is
  // at or above this value.
  const double keyboardTop = ui::Application::shared().screenBounds().height() - ui::Keyboard::kHeight;
  // Reads the frame anew on each call, since scrolling moves the field within the window.
  const auto bottomInWindow = [](const std::weak_ptr<ui::TextField>& weak) {
    const auto field = weak.lock();
    return field->frameInWindow().maxY();
  };
  ASSERT_TRUE(screen.tap(ui::ViewQuery::identifier("fieldLanguage")));
  drainMain();
  EXPECT_EQ(form->activeField.lock(), form->fieldLanguage.lock());
  EXPECT_EQ(scroll->contentOffset().y, 0) << "a field well above the keyboard stays where it is";
  EXPECT_LE(bottomInWindow(form->fieldLanguage), keyboardTop);
  // Ends editing first, so the next field is measured without a keyboard on screen.
  form->view()->endEditing(true);

  // A precondition of the test: if the layout left this field above the keyboard, nothing would
  // need to scroll and the checks below would prove nothing.
  ASSERT_GT(bottomInWindow(form->fieldTimeZone), keyboardTop) << "the keyboard would cover it";
  ASSERT_TRUE(form->fieldTimeZone.lock()->becomeFirstResponder());
  drainMain();
  EXPECT_EQ(form->activeField.lock(), form->fieldTimeZone.lock());
  EXPECT_GT(scroll->contentOffset().y, 0);
  EXPECT_LE(bottomInWindow(form->fieldTimeZone), keyboardTop);
}

}  // namespace
}  // namespace profiletest
