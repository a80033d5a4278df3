/*
 * Drives the portal header through its nib, its buttons and the sheets they open, then checks
 * texts, sheet entries and delegate calls. The fixture puts one header in a key window and gives
 * it a recording table, so a choice made in a sheet ends up as a string in that table's `calls`.
 * Work the header queues on the main thread has to run before its result can be seen, which is why
 * taps are followed by drainMain(). The portals and sort choices the sheets list come from static
 * maps of the view model, so a test fills them before it taps and the fixture resets them around
 * it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/AlertAction.h"
#include "platform/ui/AssetCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"
#include "platform/ui/TraitCollection.h"
#include "platform/ui/Window.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/DataStore/Portal.h"
#include "search_ui/Filters/DateDropDownFilterModule.h"
#include "search_ui/Filters/FilterModule.h"
#include "search_ui/KSFontConfig.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResultsTabLayout/MultiPortalDelegate.h"
#include "search_ui/ThemeService.h"
#include "search_ui/UserPrefManager.h"
#include "search_ui/Views/KSAlertViewController.h"
#include "search_ui/Views/SectionHeaders/SinglePortalHeaderView.h"
#include "tests/search_ui/SearchKitFixture.h"
#include "tests/search_ui/SignedInHost.h"
#include "tests/support/ShownView.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using searchkit::DropDownFilterModule;
using searchkit::Portal;
using searchkit::SinglePortalHeaderView;
using searchkit::SortByType;
using State = searchkit::SearchResultsViewModel;
using IndexPath = ui::IndexPath;

// Colours here can depend on the appearance, so both sides of a comparison are resolved under this
// one style first.
const ui::TraitCollection kLight{ui::UserInterfaceStyle::light};

// Writes down each call the header makes on its table.
class ChoiceRecordingTable : public searchkit::MultiPortalDelegate {
 public:
  // No expected list in these tests holds a "toSingle" entry, so a header making this call fails
  // the exact comparison of `calls`.
  void allPortalToSingle(const std::shared_ptr<Portal>& portal) override {
    calls.push_back("toSingle " + name(portal));
  }
  void singlePortalToAllPortal(const std::shared_ptr<Portal>& portal) override {
    calls.push_back("toAll " + name(portal));
  }
  void changeCurrentPortalTo(const std::shared_ptr<Portal>& portal) override {
    calls.push_back("portal " + name(portal));
  }
  // Puts the request value, not the enum, into the record: sorting by time for portal Blue of
  // tribo reads "sort sorttime Blue tribo".
  void changeSortBy(SortByType type, const std::shared_ptr<Portal>& portal,
                    const std::string& serviceName) override {
    calls.push_back(std::string("sort ") + searchkit::sortByRequestValue(type) + " " + name(portal) + " " +
                    serviceName);
  }
  // Reads the module without a null check, so the header has to hand over the module it shows.
  void changeCurrentFilter(const std::shared_ptr<DropDownFilterModule>& filterModule,
                           const std::string& selectedFilterName) override {
    calls.push_back("filter " + filterModule->filterName + " " + selectedFilterName);
  }
  // Grows in call order for as long as the table lives, so tests that choose several times clear
  // it before each choice.
  std::vector<std::string> calls;

 private:
  // A header showing no portal passes null, which is recorded as "-", as in "sort sorttime -
  // staffa".
  static std::string name(const std::shared_ptr<Portal>& portal) { return portal ? portal->pName() : "-"; }
};

// Builds a drop-down named "Team", which is where the sheet title "Filter By Team" comes from. The
// options keep the order given, and `chosen` is not checked against them, so a caller has to pass
// one of the options to get a checked row.
std::shared_ptr<DropDownFilterModule> portalModule(std::vector<std::string> options, std::string chosen) {
  auto module = std::make_shared<DropDownFilterModule>();
  module->filterName = "Team";
  module->filtersBackUp = std::move(options);
  module->selectionValueName = std::move(chosen);
  return module;
}

// The members at the end of the class are initialised before the constructor body runs, so the
// host, the table and the three portals already exist when the body wires them together.
class SinglePortalHeaderViewTest : public SearchKitFixture {
 protected:
  SinglePortalHeaderViewTest() {
    // The view model's maps are static, so values left by another test would otherwise show up in
    // this one's sheets.
    State::reset();
    // Has to come before load(), which finds the nib by its name.
    SinglePortalHeaderView::registerNib();
    window = showInKeyWindow(host);
    header = load();
    host->view()->addSubview(header);
    header->delegate = table;
    // Helpa's portals, out of order, and the shown one.
    State::setServiceToPortalsValues(
        {{"helpa", {{IndexPath{0, 2}, plan}, {IndexPath{1, 0}, field}, {IndexPath{0, 0}, desk}}}});
  }
  // Clears the portals and sort choices again, so that tests of other fixtures in the same process
  // do not see them.
  ~SinglePortalHeaderViewTest() override { State::reset(); }

  // Gives a newly instantiated header on each call, taken from the first top-level object of the
  // nib. A missing nib is reported with EXPECT, because ASSERT cannot be used in a function that
  // returns a value; the caller then gets null.
  static std::shared_ptr<SinglePortalHeaderView> load() {
    const auto nib = ui::Nib::named(SinglePortalHeaderView::kNibName);
    EXPECT_TRUE(nib);
    return nib ? std::dynamic_pointer_cast<SinglePortalHeaderView>(nib->instantiate().front()) : nullptr;
  }
  // The sheet on screen after a tap on `button`, none when nothing opened.
  std::shared_ptr<searchkit::KSAlertViewController> tapFor(const std::shared_ptr<ui::Button>& button) {
    // A failed tap is reported inside tap() but does not stop this method, which goes on and
    // returns whatever the host presents. Null therefore means that nothing opened or that
    // something other than the kit's sheet did, and callers check it before use.
    tap(*button);
    drainMain();
    return std::dynamic_pointer_cast<searchkit::KSAlertViewController>(host->presentedViewController());
  }
  // Returns void because ASSERT_TRUE leaves the function with a plain return.
  static void tap(const ui::Button& button) {
    const auto tapped = testsupport::tapByName(button);
    ASSERT_TRUE(tapped.succeeded()) << tapped.failureReason();
  }
  // Each entry as its title, "(checked)" after a marked one.
  static std::vector<std::string> entries(ui::AlertController& sheet) {
    // The cancel action is part of the list too, so expected rows end with the sheet's cancelText.
    // An action without a title gives an empty string instead of being skipped, which keeps
    // positions in line with actions().
    std::vector<std::string> rows;
    for (const auto& action : sheet.actions()) {
      rows.push_back(action->title().value_or("") + (action->isChecked() ? " (checked)" : ""));
    }
    return rows;
  }
  // Taps the entry's row, as a person does.
  void choose(ui::AlertController& sheet, const std::string& title) {
    // Looks for a real button in the sheet's view first, so an action that exists in the list but
    // has no row on screen fails here. The title must match exactly, including its leading spaces.
    ASSERT_TRUE(findButton(*sheet.view(), title)) << title;
    ASSERT_TRUE(ui::ScreenDriver().tapAlertAction(title).succeeded()) << title;
    // Lets the entry's handler and the closing of the sheet run, so that the caller can check the
    // recorded call and open the next sheet.
    drainMain();
  }
  // Searches depth first and returns the first button with this title, or null. A subview is
  // tested before its own children, and the view passed in is not tested itself.
  static std::shared_ptr<ui::Button> findButton(const ui::View& view, const std::string& title) {
    for (const auto& subview : view.subviews()) {
      if (const auto button = std::dynamic_pointer_cast<ui::Button>(subview);
          button && button->currentTitle() == title) {
        return button;
      }
      if (auto inner = findButton(*subview, title)) return inner;
    }
    return nullptr;
  }

  // Doubles as the presenter: the tests find an open sheet by asking this controller what it
  // presents.
  std::shared_ptr<ui::ViewController> host = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<SinglePortalHeaderView> header;
  std::shared_ptr<ChoiceRecordingTable> table = std::make_shared<ChoiceRecordingTable>();
  // The index paths set the order expected in the chooser, section first and then row: desk at
  // 0,0, plan at 0,2 and field at 1,0. The alphabetical order would differ, so sorting by name
  // would fail the test.
  std::shared_ptr<Portal> desk = std::make_shared<Portal>("Support desk", "p1", IndexPath{0, 0}, "helpa");
  std::shared_ptr<Portal> plan = std::make_shared<Portal>("widget plan", "p2", IndexPath{0, 2}, "helpa");
  std::shared_ptr<Portal> field = std::make_shared<Portal>("Field service", "p3", IndexPath{1, 0}, "helpa");
};

// Covers the blank state after loading and then the texts and touch handling for a portal and for
// each kind of filter module. A case sets either a portal or a module, and the left button takes
// touches just for the portal.
TEST_F(SinglePortalHeaderViewTest, LoadedBlankThenEachModeShowsItsTwoTexts) {
  // The blank texts are single spaces, not empty strings.
  EXPECT_EQ(header->separatorLabel->text(), " ");
  EXPECT_EQ(header->allPortalButton->title(), " ");
  EXPECT_TRUE(header->sortByButton->isHidden());
  drainMain();
  EXPECT_TRUE(header->sortByButton->image()) << "the sort icon, tinted";

  // The colour expected on a right button that takes no touches.
  const auto muted = searchkit::ThemeService::sharedInstance().theme()->subTitleColor();
  auto date = std::make_shared<searchkit::DateDropDownFilterModule>();
  date->filterName = "Date";
  date->selection_DateType = searchkit::DateFilterType::last7Days;
  // With one option there is nothing to choose, so "Sales" is shown but its button is disabled. A
  // plain FilterModule of no known kind leaves both texts empty, yet its right button keeps taking
  // touches.
  const struct {
    const char* name;
    std::shared_ptr<Portal> portal;
    std::shared_ptr<searchkit::FilterModule> module;
    const char* left;
    const char* right;
    bool rightTakesTouches;
  } cases[] = {
      {"portal", desk, nullptr, "All Portals", "Support desk", true},
      {"drop-down", nullptr, portalModule({"Sales", "Support"}, "Support"), "Team", "Support", true},
      {"one option", nullptr, portalModule({"Sales"}, "Sales"), "Team", "Sales", false},
      {"date", nullptr, date, "Date", "Last 7 days", true},
      {"other kind", nullptr, std::make_shared<searchkit::FilterModule>(), "", "", true},
  };
  for (const auto& each : cases) {
    // A fresh header per case, so that texts or disabled buttons of the previous case cannot leak
    // in.
    const auto shown = load();
    if (each.portal) shown->setPortalData(each.portal);
    if (each.module) shown->setFilterModule(each.module);
    EXPECT_EQ(shown->separatorLabel->text(), ">") << each.name;
    EXPECT_EQ(shown->allPortalButton->title(), each.left) << each.name;
    EXPECT_EQ(shown->selectedPortalButton->title(), each.right) << each.name;
    EXPECT_EQ(shown->allPortalButton->isUserInteractionEnabled(), each.portal != nullptr) << each.name;
    EXPECT_EQ(shown->selectedPortalButton->isUserInteractionEnabled(), each.rightTakesTouches) << each.name;
    // The disabled button must also look disabled, in the theme's subtitle colour.
    if (!each.rightTakesTouches) {
      ASSERT_TRUE(shown->selectedPortalButton->titleColor()) << each.name;
      EXPECT_EQ(shown->selectedPortalButton->titleColor()->resolved(kLight), muted.resolved(kLight))
          << each.name;
    }
    // None changes nothing.
    shown->setPortalData(nullptr);
    // After both null calls the right text has to be the one the case set, so null must not blank
    // the header.
    shown->setFilterModule(nullptr);
    EXPECT_EQ(shown->selectedPortalButton->title(), each.right) << each.name;
    // Reused for a portal, both buttons take touches again.
    shown->setPortalData(desk);
    // Matters most after "one option", where both buttons were disabled: setPortalData() has to
    // undo that, or a reused header would stay dead to taps.
    EXPECT_TRUE(shown->allPortalButton->isUserInteractionEnabled() &&
                shown->selectedPortalButton->isUserInteractionEnabled())
        << each.name;
  }
}

// Opens the chooser once per entry. The recording table does not change the header, so "widget
// plan" stays the shown portal and the checked row in all four rounds, whichever entry was chosen
// before.
TEST_F(SinglePortalHeaderViewTest,
       PortalChooserListsAllPortalsThenThePortalsByIndexPathAndCallsTheTablePerEntry) {
  // The service name is the key under which the fixture stored the three portals; the chooser
  // lists what it finds there.
  header->serviceName = "helpa";
  header->setPortalData(plan);
  // Choosing "All Portals" hands over the portal being left, not the one chosen, hence "toAll
  // widget plan". The other entries hand over their own portal, even when it is the one already
  // shown. Titles carry two leading spaces that are not part of the portal's name.
  const struct {
    const char* entry;
    const char* call;
  } cases[] = {{"  All Portals", "toAll widget plan"},
               {"  Support desk", "portal Support desk"},
               {"  widget plan", "portal widget plan"},
               {"  Field service", "portal Field service"}};
  for (const auto& each : cases) {
    const auto sheet = tapFor(header->selectedPortalButton);
    ASSERT_TRUE(sheet) << each.entry;
    EXPECT_EQ(sheet->title(), "Filter By Portal");
    EXPECT_EQ(sheet->preferredStyle(), ui::AlertControllerStyle::actionSheet);
    EXPECT_FALSE(sheet->message());
    ASSERT_TRUE(sheet->cancelText);
    EXPECT_EQ(entries(*sheet),
              (std::vector<std::string>{"  All Portals", "  Support desk", "  widget plan (checked)",
                                        "  Field service", *sheet->cancelText}));
    // The cancel entry is left out, as alignment and colour are checked for the choices alone; the
    // checked choice takes the button tint and the rest the alert text colour.
    for (const auto& action : sheet->actions()) {
      if (action->style() == ui::AlertActionStyle::cancel) continue;
      EXPECT_EQ(action->titleTextAlignment(), ui::TextAlignment::left);
      const auto expected = action->isChecked()
                                ? searchkit::ColorConstants::Components::buttonTintColor::tintColor()
                                : searchkit::ColorConstants::Components::AlertView::textColor();
      EXPECT_EQ(action->titleTextColor()->resolved(kLight), expected.resolved(kLight)) << *action->title();
    }
    // The popover is anchored to the button that was tapped, with the rectangle given in that
    // button's own coordinates, so bounds and not frame is the right value.
    EXPECT_EQ(sheet->modalPresentationStyle(), ui::ModalPresentationStyle::popover);
    EXPECT_EQ(sheet->popoverPresentationController().sourceView.lock(), header->selectedPortalButton);
    EXPECT_EQ(sheet->popoverPresentationController().sourceRect, header->selectedPortalButton->bounds());
    table->calls.clear();
    choose(*sheet, each.entry);
    EXPECT_EQ(table->calls, std::vector<std::string>{each.call});
  }
  // The left button goes back to all portals too.
  table->calls.clear();
  // No sheet is involved here: the tap itself makes the call, so there is nothing to choose first.
  tap(*header->allPortalButton);
  EXPECT_EQ(table->calls, std::vector<std::string>{"toAll widget plan"});
}

// Covers the cases in which a tap must leave the host without a sheet, and a header whose delegate
// is gone.
TEST_F(SinglePortalHeaderViewTest, NothingOpensForASinglePortalADateModuleOrAHeaderOffScreen) {
  // Replaces the three portals of the fixture, so that "helpa" has just the one already shown.
  State::setServiceToPortalsValues({{"helpa", {{IndexPath{0, 0}, desk}}}});
  header->serviceName = "helpa";
  header->setPortalData(desk);
  EXPECT_FALSE(tapFor(header->selectedPortalButton)) << "one stored portal: no choice";

  const auto date = load();
  host->view()->addSubview(date);
  date->setFilterModule(std::make_shared<searchkit::DateDropDownFilterModule>());
  EXPECT_FALSE(tapFor(date->selectedPortalButton)) << "only drop-downs open a chooser";
  // This header was added on top of the fixture's, whose left button is tapped further down, so it
  // has to be out of the way by then.
  date->removeFromSuperview();

  // A header in no window is out of a finger's reach: its buttons are pressed to show they open nothing.
  const auto away = load();
  // Two options would be enough to open a chooser, so the missing window is what stops it here.
  away->setFilterModule(portalModule({"Sales", "Support"}, "Sales"));
  // Sends the control event straight to the button, without a finger's path through the window.
  // The sort button is pressed while still hidden, as it is after loading.
  away->sortByButton->sendActions(ui::ControlEvent::touchUpInside);
  away->selectedPortalButton->sendActions(ui::ControlEvent::touchUpInside);
  drainMain();
  EXPECT_FALSE(host->presentedViewController()) << "no window, no presenter";

  // The first tap proves that the button works, and the second, without a delegate, must add
  // nothing. One entry in `calls` shows both.
  tap(*header->allPortalButton);
  header->delegate.reset();
  tap(*header->allPortalButton);
  EXPECT_EQ(table->calls, std::vector<std::string>{"toAll Support desk"})
      << "a header without its table does nothing";
}

// The options appear in the module's own order, not sorted. The row reads "  Field" but the table
// receives "Field", so the leading spaces must stay out of the name that is passed on.
TEST_F(SinglePortalHeaderViewTest, FilterChooserListsTheOptionsWithTheChoiceCheckedAndHandsTheChosenName) {
  header->setFilterModule(portalModule({"Sales", "Support", "Field"}, "Support"));
  const auto sheet = tapFor(header->selectedPortalButton);
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->title(), "Filter By Team");
  EXPECT_EQ(entries(*sheet),
            (std::vector<std::string>{"  Sales", "  Support (checked)", "  Field", *sheet->cancelText}));
  // The first row is "Sales", an unchecked one, so this is the plain text colour: black in light
  // appearance and white in dark.
  EXPECT_EQ(sheet->actions()[0]->titleTextColor()->resolved(kLight), ui::Color::black());
  EXPECT_EQ(sheet->actions()[0]->titleTextColor()->resolved({ui::UserInterfaceStyle::dark}),
            ui::Color::white());
  choose(*sheet, "  Field");
  EXPECT_EQ(table->calls, std::vector<std::string>{"filter Team Field"});

  // Gone owner: the entry does nothing.
  const auto again = tapFor(header->selectedPortalButton);
  ASSERT_TRUE(again);
  // Drops the fixture's reference while the sheet is open, so the entry's handler runs after its
  // table has gone. The tap must still close the sheet.
  table.reset();
  choose(*again, "  Sales");
  EXPECT_FALSE(host->presentedViewController());
}

// Shows where the checked row comes from: the choice stored for the service, or the portal's own
// sortBy when the portal belongs to a later section.
TEST_F(SinglePortalHeaderViewTest, SortSheetListsRelevanceAboveTimeWithTheStoredChoiceChecked) {
  State::serviceToSortBySelectedValues["tribo"] = SortByType::relavance;
  // Erased so that the service has no stored choice, in which case neither row is checked.
  State::serviceToSortBySelectedValues.erase("staffa");
  const auto stored = "tribo";
  // Both portals sort by time while the service stores relevance, so the checked row tells which
  // source was used. Blue, in section 1, shows its own "Time"; Red, in section 0, shows the stored
  // "Relevance".
  const auto other = std::make_shared<Portal>("Blue", "n2", IndexPath{1, 0}, "tribo");
  other->sortBy = SortByType::time;
  const auto first = std::make_shared<Portal>("Red", "n1", IndexPath{0, 0}, "tribo");
  first->sortBy = SortByType::time;
  const struct {
    const char* name;
    const char* service;
    std::shared_ptr<Portal> portal;
    std::vector<std::string> rows;
  } cases[] = {
      {"stored choice", stored, nullptr, {" Relevance (checked)", " Time"}},
      {"no stored choice", "staffa", nullptr, {" Relevance", " Time"}},
      {"portal of a later set", stored, other, {" Relevance", " Time (checked)"}},
      {"portal of the first set", stored, first, {" Relevance (checked)", " Time"}},
  };
  for (const auto& each : cases) {
    const auto shown = load();
    host->view()->addSubview(shown);
    // A header fresh from load() has no delegate, so the recording table has to be set again for
    // each case.
    shown->delegate = table;
    shown->serviceName = each.service;
    if (each.portal) shown->setPortalData(each.portal);
    // The results table shows the sort button of a sortable service's header.
    shown->sortByButton->setHidden(false);
    tap(*shown->sortByButton);
    drainMain();
    const auto sheet =
        std::dynamic_pointer_cast<searchkit::KSAlertViewController>(host->presentedViewController());
    ASSERT_TRUE(sheet) << each.name;
    EXPECT_EQ(sheet->title(), "Sort By");
    // Copied because the cases are const; the cancel row is added at run time from the sheet's own
    // text.
    auto rows = each.rows;
    rows.push_back(*sheet->cancelText);
    EXPECT_EQ(entries(*sheet), rows) << each.name;
    EXPECT_EQ(sheet->popoverPresentationController().sourceView.lock(), shown->sortByButton);
    table->calls.clear();
    choose(*sheet, " Time");
    // For "portal of a later set" the record is "sort sorttime Blue tribo"; without a portal the
    // name becomes "-".
    EXPECT_EQ(table->calls,
              std::vector<std::string>{std::string("sort sorttime ") +
                                       (each.portal ? each.portal->pName() : "-") + " " + each.service})
        << each.name;
    // Off the screen again, so that the next case's header is not laid over this one.
    shown->removeFromSuperview();
  }
}

// Calls portalChooserTitle() directly, so these headers need no window and no tap.
TEST_F(SinglePortalHeaderViewTest, PortalChooserTitleFollowsTheServiceAndTheStoredFileStorageEdition) {
  // Initialises the shared kit again with an adapter for this account. It runs before the header
  // is loaded and asked for its title, since the title for "vaulto" depends on who is signed in.
  const auto startAs = [](const std::string& kuid) {
    auto config = std::make_shared<searchkit::SearchKitConfig>();
    config->setAuthAdapter(std::make_shared<SignedInAdapter>(kuid));
    searchkit::KeloSearchKit::sharedInstance()->initialize(config,
                                                           searchkit::SearchKitBuildType::unspecified);
  };
  // The editions are stored under numbers that match the first two accounts; nothing is stored
  // here for 1003.
  searchkit::UserPrefManager::set(searchclient::VaultoEdition::enterprise, 1001);
  searchkit::UserPrefManager::set(searchclient::VaultoEdition::team, 1002);
  // A filter module wins over the service: "helpa" gives "Filter By Team" with one and "Filter By
  // Portal" without. For "vaulto" the stored edition decides: enterprise gives "Location", while
  // team, no stored edition and an id that is not a number give "Team". "ledgr" shows the general
  // title for a service without its own.
  const struct {
    const char* service;
    const char* kuid;
    bool module;
    const char* title;
  } cases[] = {
      {"helpa", "1001", true, "Filter By Team"},
      {"quillos", "1001", false, "Filter By Account"},
      {"tribo", "1001", false, "Filter By Network"},
      {"helpa", "1001", false, "Filter By Portal"},
      {"chartr", "1001", false, "Filter By Workspace"},
      {"lorra", "1001", false, "Filter By Wiki"},
      {"rereverov", "1001", false, "Filter By Organization"},
      {"vaulto", "1001", false, "Filter By Location"},
      {"vaulto", "1002", false, "Filter By Team"},
      {"vaulto", "1003", false, "Filter By Team"},
      {"vaulto", "not-a-number", false, "Filter By Team"},
      {"ledgr", "1001", false, "More options"},
  };
  for (const auto& each : cases) {
    startAs(each.kuid);
    const auto shown = load();
    shown->serviceName = each.service;
    if (each.module) shown->setFilterModule(portalModule({"Sales"}, "Sales"));
    EXPECT_EQ(shown->portalChooserTitle(), each.title) << each.service << " " << each.kuid;
  }
}

// Checks the configured face and the fallback. A face that can be found is used one point larger
// than the title font; one that cannot be found gives way to the title font at its unchanged size.
TEST_F(SinglePortalHeaderViewTest, ButtonsTakeTheMediumBoldFaceAPointLargerOrTheTitleFontItself) {
  const auto titleFont = searchkit::ThemeService::sharedInstance().theme()->titleFont();
  // Makes the first face available. "NoSuchFace" is not registered, which is what leads to the
  // fallback.
  ui::AssetCatalog::shared().registerFont("NunitoSans-SemiBold");
  // The first name is wrapped in std::string so that both tuples have the same type, which a
  // braced list in a range-for needs.
  for (const auto& [face, name, size] :
       {std::tuple{"NunitoSans-SemiBold", std::string("NunitoSans-SemiBold"), titleFont.pointSize() + 1},
        std::tuple{"NoSuchFace", titleFont.fontName(), titleFont.pointSize()}}) {
    auto fonts = std::make_shared<searchkit::KSFontConfig>();
    fonts->mediumBoldFontName = face;
    auto config = std::make_shared<searchkit::SearchKitConfig>();
    config->setFontConfig(fonts);
    searchkit::KeloSearchKit::sharedInstance()->initialize(config,
                                                           searchkit::SearchKitBuildType::unspecified);
    const auto shown = load();
    shown->setPortalData(desk);
    // The font is applied in a queued step, so it must still be unset here and present after
    // drainMain().
    EXPECT_FALSE(shown->selectedPortalButton->titleFont()) << "queued for the next turn";
    drainMain();
    for (const auto& button : {shown->allPortalButton, shown->selectedPortalButton}) {
      ASSERT_TRUE(button->titleFont()) << face;
      EXPECT_EQ(button->titleFont()->fontName(), name) << face;
      EXPECT_EQ(button->titleFont()->pointSize(), size) << face;
    }
  }
}

}  // namespace
}  // namespace searchkittest
