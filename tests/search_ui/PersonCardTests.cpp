/*
 * Opens a contact card from label and value records and checks its rows, header, photo, quick
 * action buttons and copy menu, then does the same for the zooming and closing of a full-screen
 * photo preview. A record is set on the card before the card is pushed, and rows and buttons are
 * derived from it. Taps are judged by the addresses the shared application object was asked to
 * open, so a test notes the count of requests first and compares what came after. Application,
 * snack bar, menu, pasteboard and asset catalogue are shared objects and are reset around their
 * use.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/AssetCatalog.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/MenuController.h"
#include "platform/ui/ScreenRenderer.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"
#include "search_client/Model/Search/Results/HelpaResult.h"
#include "search_client/Model/Search/Results/SalixResult.h"
#include "search_ui/Callouts/CallOutActionView.h"
#include "search_ui/Callouts/ContactCalloutViewController.h"
#include "search_ui/Callouts/ImagePreviewController.h"
#include "search_ui/Callouts/KeyValueTableViewCell.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Models/ViewModel/HelpaResultViewModel.h"
#include "search_ui/Models/ViewModel/SalixResultViewModel.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/ImageViewExtensions.h"
#include "search_ui/Views/KSSnackBar.h"
#include "tests/search_ui/KitStoreFixture.h"
#include "tests/search_ui/SearchKitFixture.h"
#include "tests/support/ShownView.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using searchkit::CallOutActionView;
using searchkit::CallOutFields;
using searchkit::CallOutResult;
using searchkit::ContactCalloutViewController;
using searchkit::DataLabelAndValue;
using Rows = std::vector<DataLabelAndValue>;

// The id the auth adapter reports as signed in. A record with this id is the user's own and gets
// no chat button.
constexpr const char* kCardOwner = "1001";

// Takes the label text from the kit itself, so a record built here matches the labels the card
// looks for.
std::string label(CallOutFields field) { return field.description(); }

// A person card opened for user 1001 on a navigation stack in the key window, with the phone's
// mail, chat, Tribo and HR apps installed.
class PersonCardTest : public SearchKitFixture {
 protected:
  // The application is reset before the schemes are installed, since a reset afterwards could undo
  // them. The kit is initialized with the signed-in user before a card exists, because a card
  // compares a record's id with that user.
  PersonCardTest() {
    ui::Application::shared().reset();
    for (const auto* scheme : {"kelomailto", "kelochat", "kelojabbro", "kelotribo", "kelostaffa1"}) {
      ui::Application::shared().installURLScheme(scheme);
    }
    searchkit::KSSnackBar::reset();
    auto config = std::make_shared<searchkit::SearchKitConfig>();
    config->setAuthAdapter(std::make_shared<TokenAdapter>(kCardOwner, "card-token"));
    searchkit::KeloSearchKit::sharedInstance()->initialize(config,
                                                           searchkit::SearchKitBuildType::unspecified);
    navigation = ui::NavigationController::withRootViewController(std::make_shared<ui::ViewController>());
    window = showInKeyWindow(navigation);
  }
  ~PersonCardTest() override {
    window->setRootViewController(nullptr);
    searchkit::KSSnackBar::reset();
    ui::Application::shared().reset();
  }

  // A contact card of `records`, set one after the other, shown once set up.
  std::shared_ptr<ContactCalloutViewController> open(
      const std::vector<Rows>& records,
      const std::function<void(ContactCalloutViewController&)>& input = {}) {
    // The records go in first, then the extra input, and the push comes last. What input sets is
    // thus in place when the card is shown, and the drained main queue lets deferred work finish
    // before the caller looks.
    auto card = ContactCalloutViewController::vcInstanceFromStoryboard();
    EXPECT_TRUE(card);
    for (const auto& record : records) card->setCallOutResult(CallOutResult{record});
    if (input) input(*card);
    navigation->pushViewController(card, false);
    drainMain();
    return card;
  }
  // What the app asked the phone to open after the first `before` requests.
  static std::vector<std::string> askedSince(std::size_t before) {
    // The list of requests keeps growing through a test, so the part from index before onwards
    // belongs to the latest step. An empty result means that nothing was opened.
    std::vector<std::string> texts;
    const auto& all = ui::Application::shared().openRequests();
    for (auto index = before; index < all.size(); ++index) texts.push_back(all[index].absoluteString());
    return texts;
  }
  static std::size_t asked() { return ui::Application::shared().openRequests().size(); }

  std::shared_ptr<ui::NavigationController> navigation;
  std::shared_ptr<ui::Window> window;
  ui::ScreenDriver driver;
};

// Rows keep the order of the record, while buttons have a fixed order of their own. Name, photo
// address and user id make no row. A free label needs a value to get a row, a known one does not:
// an empty email still gives both a row and a button.
TEST_F(PersonCardTest, RowsAndButtonsFollowTheRecordsFields) {
  const auto email = label(CallOutFields::emailId);
  const auto seat = label(CallOutFields::seatLocation);
  const auto kuid = label(CallOutFields::kuid);
  const auto group = label(CallOutFields::triboGroup);
  const auto mobile = label(CallOutFields::mobileNumber);
  // Values are looked up by label, and the lookup finds the first match. That is why seats B2 and
  // C3 under one label show as B2 twice.
  const struct Case {
    const char* name;
    Rows record;
    Rows rows;
    Rows buttons;
  } cases[] = {
      {"header fields only", {{"name", "Ann Lee"}, {"photoURL", "https://contacts.kelo.test/p/1"}}, {}, {}},
      {"free labels need a value",
       {{"TelePhone No", "040 1234"}, {"Address", ""}},
       {{"TelePhone No", "040 1234"}},
       {}},
      {"known labels do not", {{email, ""}, {seat, "B2"}}, {{email, ""}, {seat, "B2"}}, {{email, ""}}},
      {"a label twice shows its first value twice",
       {{seat, "B2"}, {seat, "C3"}},
       {{seat, "B2"}, {seat, "B2"}},
       {}},
      {"the signed-in user gets no chat", {{kuid, kCardOwner}, {"name", "Me"}}, {}, {}},
      {"anyone else does",
       {{kuid, "70001"}, {mobile, "+1 555"}},
       {{mobile, "+1 555"}},
       {{kuid, "70001"}, {mobile, "+1 555"}}},
      {"buttons go mail, chat, call, support, group, channel",
       {{"Jabbro Channel", "https://jabbro.kelo.test/c/1"},
        {group, "https://tribo.kelo.test/g/1"},
        {"Support Email", "help@kelo.test"},
        {mobile, "+1 555"},
        {kuid, "70001"},
        {email, "ann@kelo.test"}},
       {{"Jabbro Channel", "https://jabbro.kelo.test/c/1"},
        {group, "https://tribo.kelo.test/g/1"},
        {"Support Email", "help@kelo.test"},
        {mobile, "+1 555"},
        {email, "ann@kelo.test"}},
       {{email, "ann@kelo.test"},
        {kuid, "70001"},
        {mobile, "+1 555"},
        {"Support Email", "help@kelo.test"},
        {group, "https://tribo.kelo.test/g/1"},
        {"Jabbro Channel", "https://jabbro.kelo.test/c/1"}}},
      {"a group that is no address is a row only", {{group, "Tribo people"}}, {{group, "Tribo people"}}, {}},
  };
  for (const auto& each : cases) {
    const auto card = open({each.record});
    EXPECT_EQ(card->dataDictionary, each.rows) << each.name;
    EXPECT_EQ(card->quickActionView->quickActionComponents, each.buttons) << each.name;
    // The table and the button stack are compared as well as the lists behind them, so a list that
    // was filled but not shown would fail here.
    EXPECT_EQ(card->empDetailsTableView->numberOfRows(0), static_cast<int>(each.rows.size())) << each.name;
    EXPECT_EQ(card->quickActionView->quickActionStack->arrangedSubviews().size(), each.buttons.size())
        << each.name;
    // Back to the plain root screen, so the next case pushes its card onto the same stack as this
    // one did.
    navigation->popViewController(false);
  }
}

TEST_F(PersonCardTest, ASecondRecordAppendsItsRowsAndButtons) {
  const auto email = label(CallOutFields::emailId);
  const auto mobile = label(CallOutFields::mobileNumber);
  const auto card = open({{{email, "a@kelo.test"}, {mobile, "1"}}, {{email, "b@kelo.test"}}});
  EXPECT_EQ(card->dataDictionary, (Rows{{email, "a@kelo.test"}, {mobile, "1"}, {email, "b@kelo.test"}}));
  EXPECT_EQ(card->quickActionView->quickActionComponents,
            (Rows{{email, "a@kelo.test"}, {mobile, "1"}, {email, "b@kelo.test"}}));
  // The record shown in the header is the last one.
  ASSERT_TRUE(card->callOutResult());
  EXPECT_EQ(card->callOutResult()->keyValuepair, (Rows{{email, "b@kelo.test"}}));
}

// A header line without a value is hidden and not left blank. The action view gets the name too,
// as an empty string when there is none.
TEST_F(PersonCardTest, TheHeaderShowsTheLinesItHas) {
  const struct Case {
    Rows record;
    std::optional<std::string> name, designation, department;
  } cases[] = {
      {{{"name", "Ann Lee"}, {"designation", "Engineer"}, {"departmentName", "Sales"}},
       "Ann Lee",
       "Engineer",
       "Sales"},
      {{{"name", "Ann Lee"}, {"departmentName", "Sales"}}, "Ann Lee", std::nullopt, "Sales"},
      {{{"name", "Ann Lee"}}, "Ann Lee", std::nullopt, std::nullopt},
      {{{"designation", "Engineer"}}, std::nullopt, "Engineer", std::nullopt},
  };
  for (const auto& each : cases) {
    const auto card = open({each.record});
    // Turns a label into an optional: a hidden line counts as absent whatever text it holds, so
    // the cases can use nullopt for a missing line.
    const auto shown = [](const std::shared_ptr<searchkit::KSLabel>& line) -> std::optional<std::string> {
      if (line->isHidden()) return std::nullopt;
      return line->text();
    };
    EXPECT_EQ(shown(card->empName), each.name);
    EXPECT_EQ(shown(card->designation), each.designation);
    EXPECT_EQ(shown(card->department), each.department);
    EXPECT_EQ(card->quickActionView->empName, each.name.value_or(""));
    // The stack for designation and department collapses to zero size when both are missing. With
    // one of the two, as for Ann Lee in Sales, it must keep its room.
    const bool closed = !each.designation && !each.department;
    EXPECT_EQ(card->desigAndDepStackView->frame().size == ui::Size{}, closed)
        << each.name.value_or("no name");
    navigation->popViewController(false);
  }
}

// The order of preference is photo address, letters, bundle image, Salix icon and last the image
// for no user. The first four cases also set the next input in line, or for Salix a Helpa result,
// so a wrong order shows up as the wrong picture.
TEST_F(PersonCardTest, ThePhotoComesFromTheFirstInputThatHasOne) {
  // The icon of a Salix lead, as the host's assets give it.
  ui::AssetCatalog::shared().registerImage(ui::Image::make("searchsdk-salix-leads", {24, 24}));
  const auto salix = std::make_shared<searchkit::SalixResultViewModel>(
      std::get<std::shared_ptr<searchclient::SalixResult>>(
          searchclient::SalixResult::fromDictionary({{"id", "5"}, {"mod", "Leads"}, {"Last_Name", "Rao"}})),
      nullptr);
  const auto helpa = std::make_shared<searchkit::HelpaResultViewModel>(
      std::get<std::shared_ptr<searchclient::HelpaResult>>(searchclient::HelpaResult::fromDictionary(
          {{"entity_id", 7}, {"module_id", "3"}, {"CONTACTNAME", "Ann Lee"}})));
  const struct Case {
    const char* name;
    Rows record;
    std::function<void(ContactCalloutViewController&)> input;
    // The image inside the photo view, drawn from this image, and its side; or the letters.
    std::optional<std::string> image;
    double side;
    std::optional<std::string> letters;
  } cases[] = {
      // The contacts server's address of no photo loads nothing (and asks no one).
      {"photo",
       {{"photoURL", searchkit::placeholderPhotoURL()}},
       [&](ContactCalloutViewController& card) { card.letterImageName = "A"; },
       std::nullopt,
       0,
       std::nullopt},
      {"letters",
       {},
       [&](ContactCalloutViewController& card) {
         card.letterImageName = "A";
         card.profileImageName = "searchsdk-department";
       },
       std::nullopt,
       0,
       "A"},
      {"bundle image",
       {},
       [&](ContactCalloutViewController& card) {
         card.profileImageName = "searchsdk-department";
         card.salixResult = salix;
       },
       "searchsdk-department",
       100,
       std::nullopt},
      {"Salix icon",
       {},
       [&](ContactCalloutViewController& card) {
         card.salixResult = salix;
         card.helpaResult = helpa;
       },
       "searchsdk-salix-leads",
       100,
       std::nullopt},
      {"no user", {}, {}, "searchsdk-nouser-image", 120, std::nullopt},
  };
  // The chosen image sits in an image view inside the photo view. In the photo and letters cases
  // no such inner view may exist, so its absence is checked as strictly as its name and side.
  for (const auto& each : cases) {
    const auto card = open({each.record}, each.input);
    drainMain();
    const auto& photo = card->peopleImageView;
    // The last subview is the one on top. An empty photo view gives null here, which is the
    // expected result for cases without an image.
    const auto inner = photo->subviews().empty()
                           ? nullptr
                           : std::dynamic_pointer_cast<ui::ImageView>(photo->subviews().back());
    if (each.image) {
      ASSERT_TRUE(inner) << each.name;
      // An image drawn with a margin is a new image that refers to its source. The name belongs to
      // the source, so that one is compared when there is one.
      const auto drawn = inner->image()->insetSource() ? inner->image()->insetSource() : inner->image();
      EXPECT_EQ(drawn->name(), each.image) << each.name;
      EXPECT_EQ(inner->frame().size, (ui::Size{each.side, each.side})) << each.name;
    } else {
      EXPECT_FALSE(inner) << each.name;
    }
    const auto letters = card->profileImageLabel.lock();
    ASSERT_TRUE(letters);
    // Letters and photo exclude each other: the label is visible just in the letters case, and
    // there the photo view is hidden.
    EXPECT_EQ(letters->isHidden(), !each.letters) << each.name;
    if (each.letters) {
      EXPECT_EQ(letters->text(), each.letters);
      EXPECT_TRUE(photo->isHidden());
      EXPECT_EQ(letters->font().pointSize(), searchkit::UserDetailsCalloutViewController::kLettersFontSize);
      // A corner radius of half the width makes the letters' background a circle.
      EXPECT_EQ(letters->layer().cornerRadius, letters->frame().width() / 2);
    }
    navigation->popViewController(false);
  }
  // The photo's address is what the card loads; till a photo lands the photo view shows no one.
  const auto card = open({{{"photoURL", searchkit::placeholderPhotoURL()}}});
  // The card hands back the address it was given. The image checked next belongs to the photo view
  // itself, not to an inner view as in the loop above.
  EXPECT_EQ(card->loadPhotoFromURL(), searchkit::placeholderPhotoURL());
  ASSERT_TRUE(card->peopleImageView->image());
  EXPECT_EQ(card->peopleImageView->image()->name(), "searchsdk-nouser-image");
  // The catalogue is shared, so the registered icon would otherwise still be there for later
  // tests.
  ui::AssetCatalog::shared().reset();
}

// The figures fit buttons as wide as the bar is high, with 10 between them and 40 more in total:
// 44 + 40 = 84, and 3 * 50 + 2 * 10 + 40 = 210. Without buttons the width is 0 and not the 40 that
// would remain.
TEST_F(PersonCardTest, TheBarIsAsWideAsItsButtons) {
  const struct Case {
    double height;
    std::size_t buttons;
    double width;
  } cases[] = {{50, 0, 0}, {44, 1, 84}, {50, 3, 210}};
  for (const auto& each : cases) {
    auto bar = std::make_shared<CallOutActionView>(ui::Rect{{0, 0}, {300, each.height}});
    // The same component is added repeatedly, as the width depends on the number of components and
    // not on their being different.
    for (std::size_t index = 0; index < each.buttons; ++index) {
      bar->quickActionComponents.push_back({label(CallOutFields::emailId), "a@kelo.test"});
    }
    // The components must be in place before this call, which builds the buttons from them and
    // works out the width.
    bar->setUpQuickActions();
    EXPECT_EQ(bar->quickActionWidth, each.width) << each.buttons;
  }
}

// The value is adapted to its target: the @ of a mail address is escaped as %40, a phone number
// loses spaces, brackets and dashes, and a chat address carries the first word of the name, Ann.
// Web addresses are opened unchanged.
TEST_F(PersonCardTest, EachButtonOpensWhatItsValueNames) {
  const struct Case {
    DataLabelAndValue component;
    const char* button;
    std::vector<std::string> opened;
  } cases[] = {
      {{label(CallOutFields::emailId), "ann@kelo.test"},
       "searchsdk-send-mail",
       {"kelomailto://compose?to=ann%40kelo.test"}},
      {{label(CallOutFields::kuid), "70001"}, "searchsdk-start-chat", {"kelojabbro://contact?70001#Ann"}},
      // A chat id that is no number starts nothing.
      {{label(CallOutFields::kuid), "70O01"}, "searchsdk-start-chat", {}},
      {{label(CallOutFields::mobileNumber), "+1 (555) 0100"},
       "searchsdk-start-call",
       {"telprompt:+15550100"}},
      {{"Support Email", "help@kelo.test"},
       "searchsdk-service-helpa-colored",
       {"kelomailto://compose?to=help%40kelo.test"}},
      {{"Tribo Group", "https://tribo.kelo.test/g/1"},
       "searchsdk-service-tribo-colored",
       {"https://tribo.kelo.test/g/1"}},
      {{"Jabbro Channel", "https://jabbro.kelo.test/c/1"},
       "searchsdk-service-jabbro-colored",
       {"https://jabbro.kelo.test/c/1"}},
  };
  for (const auto& each : cases) {
    const auto before = asked();
    // The name makes no button, so the component under test is the single one in the stack. It is
    // needed because the chat address contains it.
    const auto card = open({{{"name", "Ann Lee"}, each.component}});
    const auto buttons = card->quickActionView->quickActionStack->arrangedSubviews();
    ASSERT_EQ(buttons.size(), 1u) << each.button;
    EXPECT_EQ(buttons[0]->accessibilityIdentifier(), each.button);
    // The tap has to land even where nothing is opened. The chat id with a letter O still gets its
    // button, and the id is refused when the button is pressed.
    EXPECT_TRUE(driver.tap(buttons[0])) << each.button;
    EXPECT_EQ(askedSince(before), each.opened) << each.button;
    navigation->popViewController(false);
  }
}

// The value label of the table's row, as shown.
std::shared_ptr<searchkit::KSTitleLabel> valueOf(ui::TableView& table, int row) {
  // Null when the row has no cell of this class or the label is gone. The cell holds the label
  // weakly, so callers get a shared pointer that keeps it alive while they look at it.
  const auto cell = std::dynamic_pointer_cast<searchkit::KeyValueTableViewCell>(table.cellForRow({0, row}));
  return cell ? cell->dataValue.lock() : nullptr;
}

// The label decides whether a row is a link, and for some labels the value does too. 040 1234
// dials under the known phone label but stays plain under TelePhone No, and Tribo Group is a link
// when its value is an address.
TEST_F(PersonCardTest, ALinkRowOpensWhatItsLabelAsks) {
  // The field opened has three states: absent for a plain row, an empty list for a row that looks
  // like a link but opens nothing, and a list of addresses for one that works.
  const struct Case {
    DataLabelAndValue row;
    std::optional<std::string> manager;
    // Absent: a plain row, which takes no touches.
    std::optional<std::vector<std::string>> opened;
  } cases[] = {
      {{label(CallOutFields::mobileNumber), "+1 555 0100"}, std::nullopt, {{"telprompt:+15550100"}}},
      {{label(CallOutFields::emailId), "ann@kelo.test"},
       std::nullopt,
       {{"kelomailto://compose?to=ann%40kelo.test"}}},
      {{label(CallOutFields::reportingTo), "Bo"},
       "77",
       {{"https://people.kelo.test/kstaffahr/kq#selfservice/user/profile-id:77"}}},
      // Looks like a link; without the manager's key it opens nothing.
      {{label(CallOutFields::reportingTo), "Bo"}, std::nullopt, {{}}},
      {{label(CallOutFields::departmentEmail), "team@kelo.test"},
       std::nullopt,
       {{"kelomailto://compose?to=team%40kelo.test"}}},
      {{label(CallOutFields::phone), "040 1234"}, std::nullopt, {{"telprompt:0401234"}}},
      {{"Website", "https://ann.kelo.test"}, std::nullopt, {{"https://ann.kelo.test"}}},
      {{"Twitter Handle", "https://x.kelo.test/ann"}, std::nullopt, {{"https://x.kelo.test/ann"}}},
      {{"Secondary Email", "a2@kelo.test"}, std::nullopt, {{"kelomailto://compose?to=a2%40kelo.test"}}},
      {{"Reply To", "r@kelo.test"}, std::nullopt, {{"kelomailto://compose?to=r%40kelo.test"}}},
      {{"Support Email", "help@kelo.test"}, std::nullopt, {{"kelomailto://compose?to=help%40kelo.test"}}},
      {{"Tribo Group", "https://tribo.kelo.test/g/1"}, std::nullopt, {{"https://tribo.kelo.test/g/1"}}},
      {{"Tribo Group", "Tribo people"}, std::nullopt, std::nullopt},
      {{"TelePhone No", "040 1234"}, std::nullopt, std::nullopt},
  };
  for (const auto& each : cases) {
    const auto before = asked();
    // The manager's key is set before the card is shown. A reporting row turns it into the profile
    // address, so 77 ends up at the end of that address, and the name Bo plays no part.
    const auto card =
        open({{each.row}}, [&](ContactCalloutViewController& shown) { shown.peoplePKID = each.manager; });
    const auto value = valueOf(*card->empDetailsTableView, 0);
    ASSERT_TRUE(value) << each.row.dataLabel;
    EXPECT_EQ(value->text(), each.row.dataValue);
    // Counts tap recognizers alone, because the label also carries the one for the long press.
    // Exactly one is wanted on a link: two would open the address twice.
    std::size_t taps = 0;
    for (const auto& recognizer : value->gestureRecognizers()) {
      taps += std::dynamic_pointer_cast<ui::TapGestureRecognizer>(recognizer) ? 1 : 0;
    }
    EXPECT_EQ(taps, each.opened ? 1u : 0u) << each.row.dataLabel;
    // A plain value still takes the long press that copies it.
    EXPECT_TRUE(value->isUserInteractionEnabled()) << each.row.dataLabel;
    // The theme colour is what marks a link for the reader, so it must go together with the tap
    // recognizer, including the reporting row that has no key.
    const auto themed = searchkit::ThemeService::sharedInstance().theme()->searchKitThemeColor();
    EXPECT_EQ(value->textColor() == themed, each.opened.has_value()) << each.row.dataLabel;
    // Plain rows are tapped as well, and the outcome of the tap itself is not checked: for them
    // the proof is that no request was added.
    driver.tap(value);
    EXPECT_EQ(askedSince(before), each.opened.value_or(std::vector<std::string>{})) << each.row.dataLabel;
    navigation->popViewController(false);
  }
}

// Calls the handler directly with a recognizer attached to the value label, since the handler
// learns from the recognizer which view was pressed.
TEST_F(PersonCardTest, ALongPressOnARowShowsTheEditMenuOverThePressedView) {
  const auto card = open({{{label(CallOutFields::seatLocation), "B2"}}});
  const auto cell = std::dynamic_pointer_cast<searchkit::KeyValueTableViewCell>(
      card->empDetailsTableView->cellForRow({0, 0}));
  ASSERT_TRUE(cell);
  const auto value = cell->dataValue.lock();
  auto press = std::make_shared<ui::LongPressGestureRecognizer>();
  value->addGestureRecognizer(press);
  auto& menu = ui::MenuController::shared();
  // The menu is one shared object. It is reset first so that visibility must come from this press,
  // and again at the end so that it does not stay open.
  menu.reset();
  cell->handleLongPressGesture(*press);
  EXPECT_TRUE(menu.isMenuVisible());
  // The rectangle is the label's frame, which is measured in its superview. The target view must
  // therefore be that superview: with the label itself the menu would be placed wrongly.
  EXPECT_EQ(menu.targetRect(), value->frame());
  EXPECT_EQ(menu.targetView(), value->superview());
  EXPECT_TRUE(value->isFirstResponder());
  menu.reset();
}

// A row's value is copied as a person copies it: held, then the menu's Copy by its printed name; a
// tap elsewhere afterwards finds no menu and no marked value left behind.
TEST_F(PersonCardTest, ARowsValueIsCopiedByTheMenuThatALongPressShows) {
  open({{{label(CallOutFields::seatLocation), "B2"}}});
  // Emptied first, so that B2 found on the pasteboard later can have come from this copy alone.
  ui::Pasteboard::general().setString(std::nullopt);
  ASSERT_TRUE(driver.longPress(ui::ViewQuery::text("B2")).succeeded());
  // The rendered screen lists the menu as an overlay with the button inside it. Searching for the
  // two lines together shows that Copy belongs to the overlay and not to the card.
  EXPECT_NE(ui::ScreenRenderer::renderKeyWindow().find("Overlay\n  Button \"Copy\""), std::string::npos)
      << ui::ScreenRenderer::renderKeyWindow();
  const auto copied = driver.tap(ui::ViewQuery::title("Copy"));
  ASSERT_TRUE(copied.succeeded()) << copied.failureReason();
  EXPECT_EQ(ui::Pasteboard::general().string(), "B2");
  const auto after = ui::ScreenRenderer::renderKeyWindow();
  EXPECT_EQ(after.find("Button \"Copy\""), std::string::npos) << after;
  // The line break right after the quoted text matters: a label still marked as selected would
  // have more on its line and would not match.
  EXPECT_NE(after.find("Label \"B2\"\n"), std::string::npos) << "no mark left: " << after;
  ui::Pasteboard::general().setString(std::nullopt);
}

// A row that showed a phone number and is shown again for another record answers only for that one.
TEST_F(PersonCardTest, AReusedRowRunsOnlyItsOwnAction) {
  // The phone row is shown first, and then the same cell gets other data. An action left over from
  // the first use would dial +15550100 or leave one tap recognizer too many.
  const auto mobile = label(CallOutFields::mobileNumber);
  const auto email = label(CallOutFields::emailId);
  const struct Case {
    DataLabelAndValue next;
    std::vector<std::string> opened;
  } cases[] = {
      {{"Address", "Hall B"}, {}},
      {{email, "ann@kelo.test"}, {"kelomailto://compose?to=ann%40kelo.test"}},
  };
  for (const auto& each : cases) {
    const auto before = asked();
    const auto card = open({{{mobile, "+1 555 0100"}}});
    auto& table = *card->empDetailsTableView;
    const auto shown = table.cellForRow({0, 0});
    // The rows are replaced directly, without a new record, because setting a record would append.
    // The table then has to reload to show them.
    card->dataDictionary = {each.next};
    table.reloadData();
    drainMain();
    // Without this the test could pass for the wrong reason: a new cell has no earlier action to
    // forget.
    ASSERT_EQ(table.cellForRow({0, 0}), shown) << "the table shows the same row again";
    const auto value = valueOf(*card->empDetailsTableView, 0);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->text(), each.next.dataValue);
    std::size_t taps = 0;
    for (const auto& recognizer : value->gestureRecognizers()) {
      taps += std::dynamic_pointer_cast<ui::TapGestureRecognizer>(recognizer) ? 1 : 0;
    }
    // A plain address must have lost the recognizer of the phone row, and an email row must have
    // one in its place and not two.
    EXPECT_EQ(taps, each.opened.empty() ? 0u : 1u) << each.next.dataLabel;
    driver.tap(value);
    EXPECT_EQ(askedSince(before), each.opened) << each.next.dataLabel;
    navigation->popViewController(false);
  }
}

}  // namespace
}  // namespace searchkittest

namespace searchkittest {
namespace {

using searchkit::ImagePreviewController;
using Direction = ui::SwipeGestureRecognizer::Direction;

// The photo preview presented in a navigation of its own over a plain screen in the key window.
class ImagePreviewTest : public SearchKitFixture {
 protected:
  // The kit is started before a preview is made. The host exists already at this point, as its
  // member initializer runs before the constructor body.
  ImagePreviewTest() {
    startKit(searchkit::SearchKitBuildType::unspecified);
    window = showInKeyWindow(host);
  }
  ~ImagePreviewTest() override { window->setRootViewController(nullptr); }

  // Builds a new preview with a navigation stack of its own. Image and Done button are added
  // before the preview is presented, and the host must not be presenting something already, so a
  // test that calls this again dismisses first.
  std::shared_ptr<ImagePreviewController> present() {
    auto preview = std::make_shared<ImagePreviewController>();
    preview->image = ui::Image::make("photo", {300, 400}, 2);
    preview->addImageVIew(preview->image);
    preview->addbackButton();
    auto navigation = std::make_shared<ui::NavigationController>();
    navigation->setViewControllers({preview}, false);
    host->present(navigation, false);
    drainMain();
    return preview;
  }

  std::shared_ptr<ui::ViewController> host = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::Window> window;
};

// A pinch multiplies the current zoom, and the product is accepted when it is above 1 and below 3.
// After an accepted step the pinch's scale goes back to 1, so the next step counts from the new
// zoom: 1.5 and then 1.6 give 2.4.
TEST_F(ImagePreviewTest, APinchZoomsBetweenOnceAndThreeTimesTheSize) {
  const auto preview = present();
  const auto& image = *preview->imageView;
  EXPECT_EQ(image.frame().width(), preview->view()->bounds().width());
  // The factor is 3 although the image was made with a scale of 2.
  EXPECT_EQ(image.contentScaleFactor(), 3);
  std::shared_ptr<ui::PinchGestureRecognizer> pinch;
  for (const auto& recognizer : image.gestureRecognizers()) {
    if (auto found = std::dynamic_pointer_cast<ui::PinchGestureRecognizer>(recognizer)) pinch = found;
  }
  ASSERT_TRUE(pinch);
  // The test goes on only if the pinch takes a touch on the image. Without that the steps below
  // would say nothing about a real gesture.
  ASSERT_TRUE(pinch->receiveTouch(preview->imageView, image.frameInWindow().origin));
  // Each step: the pinch's scale, then the image's zoom and the pinch's scale afterwards.
  const struct Step {
    double pinched;
    double zoom;
    double left;
  } steps[] = {
      {0.8, 1, 0.8},               // smaller than the image: refused, the pinch keeps counting
      {1.5, 1.5, 1},               // accepted, and measured afresh
      {1.6, 2.4, 1},               //
      {1.3, 2.4, 1.3},             // 3.12 would reach three times the size
      {1.2, 2.88, 1},              // back below it
      {1 / 2.88, 2.88, 1 / 2.88},  // exactly the image's size is refused too
  };
  pinch->setState(ui::GestureRecognizerState::began);
  for (const auto& step : steps) {
    // The scale is set before the state, so that the handler for the change reads this step's
    // value. A refused step leaves the scale as it is: 2.4 * 1.3 = 3.12 is too much, so 1.3
    // remains and the zoom stays at 2.4.
    pinch->setScale(step.pinched);
    pinch->setState(ui::GestureRecognizerState::changed);
    EXPECT_NEAR(preview->imageView->transform().a, step.zoom, 1e-9) << step.pinched;
    // Both axes are compared, since a zoom has to keep the proportions of the image.
    EXPECT_NEAR(preview->imageView->transform().d, step.zoom, 1e-9) << step.pinched;
    EXPECT_NEAR(pinch->scale(), step.left, 1e-9) << step.pinched;
  }
}

// A missing swipe stands for the Done button. Up and left are included to show that a swipe in
// itself does not close the preview.
TEST_F(ImagePreviewTest, ASwipeDownOrRightOrDoneClosesIt) {
  const struct Case {
    std::optional<Direction> swipe;
    bool closes;
  } cases[] = {{Direction::up, false},
               {Direction::left, false},
               {Direction::down, true},
               {Direction::right, true},
               {std::nullopt, true}};
  for (const auto& each : cases) {
    const auto preview = present();
    const auto navigation = preview->navigationController();
    ASSERT_TRUE(navigation);
    EXPECT_EQ(preview->view()->backgroundColor(), ui::Color::black());
    if (each.swipe) {
      const auto view = preview->view();
      // The swipe is offered to each swipe recognizer on the view with its direction, and the
      // recognizers decide whether it is theirs. The case passes or fails by what happens to the
      // presentation.
      for (const auto& recognizer : view->gestureRecognizers()) {
        if (const auto swipe = std::dynamic_pointer_cast<ui::SwipeGestureRecognizer>(recognizer)) {
          swipe->recognizeSwipe(view, {10, 10}, *each.swipe);
        }
      }
    } else {
      // Done stands on the left of the bar and is pressed through its item, so the item's own
      // action is what closes the preview.
      const auto& done = preview->navigationItem().leftBarButtonItems();
      ASSERT_EQ(done.size(), 1u);
      EXPECT_EQ(done[0]->systemItem(), ui::BarButtonSystemItem::done);
      ASSERT_TRUE(testsupport::tapByName(*done[0]).succeeded());
    }
    // Closing may finish on the main queue, so the host is asked what it presents after the queue
    // has run.
    drainMain();
    EXPECT_EQ(host->presentedViewController() == nullptr, each.closes);
    // After an upward or leftward swipe the preview is still open. It is dismissed here so that
    // the next case can present its own.
    if (host->presentedViewController()) {
      host->dismiss(false);
      drainMain();
    }
  }
}

}  // namespace
}  // namespace searchkittest
