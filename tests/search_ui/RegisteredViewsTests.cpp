/*
 * Checks that views built from registered nibs come out whole: superview links agree with the
 * subview tree, and the outlets named by a test are set and lie inside the built view. One test
 * opens the query screen and dequeues its cells and section header from the real table; the other
 * instantiates every name in the nib registry. Both describe the expected outlets as a map from a
 * name to a function that casts the built view and lists its outlets, then pass the result to the
 * shared helpers. The fixture first puts a signed-in user and a visible window in place, which the
 * query screen test builds on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Nib.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewHeaderFooterView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/SearchQueryViewController.h"
#include "search_ui/Suggestions/ContactImageView.h"
#include "search_ui/Suggestions/ContactSuggestionTableViewCell.h"
#include "search_ui/Suggestions/HistorySuggestionTableViewCell.h"
#include "search_ui/Suggestions/SavedSearchSuggestionTableViewCell.h"
#include "search_ui/Suggestions/ServiceSuggestionCell.h"
#include "search_ui/Suggestions/SuggestionFooterTableViewCell.h"
#include "search_ui/Suggestions/SuggestionSectionHeaderCellIOS11.h"
#include "search_ui/UserPrefManager.h"
#include "search_ui/Views/KSLabel.h"
#include "search_ui/Views/SectionHeaders/ServiceHeaderCellIOS11.h"
#include "search_ui/Views/SectionHeaders/SinglePortalHeaderView.h"
#include "tests/search_ui/SearchKitFixture.h"
#include "tests/search_ui/SignedInHost.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using Views = std::vector<std::shared_ptr<ui::View>>;

// Used both as text for the adapter and as a number for the preference, so the two refer to one
// user.
constexpr std::int64_t kViewsUser = 1001;

// Each view inside `view` names its own superview, all the way down.
void expectHeldTogether(const ui::View& view, const std::string& name) {
  // The superview of the starting view itself is not looked at, and a view without subviews passes
  // at once.
  for (const auto& subview : view.subviews()) {
    // Compares addresses, so a link to another view of the same class still fails. Being an
    // EXPECT, it lets the walk go on and report every broken link.
    EXPECT_EQ(subview->superview().get(), &view) << name << ": " << subview->className();
    expectHeldTogether(*subview, name);
  }
}

// The views a cell or header must show, each inside it.
void expectInside(const ui::View& built, const Views& outlets, const std::string& name) {
  // An empty list means the built view was not of the expected class, as outletsOf() returns none
  // then. Without this check the loop below would pass without testing anything. A failed ASSERT
  // leaves only this helper, and the calling test carries on.
  ASSERT_FALSE(outlets.empty()) << name;
  for (std::size_t at = 0; at < outlets.size(); ++at) {
    // A null outlet must stop the helper here, because the next line dereferences it. The index in
    // the message is the outlet's place in the list the test gave, counted from 0.
    ASSERT_TRUE(outlets[at]) << name << " outlet " << at;
    EXPECT_TRUE(outlets[at]->isDescendant(built)) << name << " outlet " << at << " (" << outlets[at]->className()
                                                  << ") is not inside it";
  }
}

// Callers name Kind explicitly, since it cannot be deduced from the generic lambda they pass.
template <class Kind>
Views outletsOf(const std::shared_ptr<ui::View>& view, const std::function<Views(Kind&)>& outlets) {
  const auto built = std::dynamic_pointer_cast<Kind>(view);
  // A null view or one of another class gives an empty list, which expectInside() then reports as
  // a failure.
  return built ? outlets(*built) : Views{};
}

// The cells and header the query screen registers with its table, built as the table builds them.
class RegisteredViewsTest : public SearchKitFixture {
 protected:
  // The members below have their initializers run before this body, so the navigation controller
  // and window already exist when they are joined here.
  RegisteredViewsTest() {
    auto config = std::make_shared<searchkit::SearchKitConfig>();
    config->setAuthAdapter(std::make_shared<SignedInAdapter>(std::to_string(kViewsUser)));
    searchkit::KeloSearchKit::sharedInstance()->initialize(config, searchkit::SearchKitBuildType::unspecified);
    searchkit::UserPrefManager::setWidgetDataDownloadCompleted(kViewsUser);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    drainMain();
  }

  // Declared ahead of navigation because members are initialized in declaration order and
  // navigation takes host as its root.
  std::shared_ptr<ui::ViewController> host = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::NavigationController> navigation = ui::NavigationController::withRootViewController(host);
  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect{0, 0, 375, 812});
};

TEST_F(RegisteredViewsTest, TheQueryScreensCellsAndHeaderHoldEachOfTheirViews) {
  using namespace searchkit;
  KeloSearchKit::sharedInstance()->openSearchUI(host, nullptr);
  // Looks at the top of the navigation stack afresh on each call, and gives null while some other
  // controller is there.
  const auto shown = [&] { return std::dynamic_pointer_cast<SearchQueryViewController>(navigation->topViewController()); };
  // The screen may not be on top as soon as openSearchUI() returns, so the test waits for it
  // before using it.
  ASSERT_TRUE(pumpUntil([&] { return shown() != nullptr; }));
  const auto screen = shown();
  auto& table = *screen->suggestionTableView();

  // Keyed by reuse identifier, so the loop below visits the cells in the order of those strings
  // and not in the order written here.
  const std::map<std::string, std::function<Views(const std::shared_ptr<ui::View>&)>> cells = {
      {ContactSuggestionTableViewCell::kReuseIdentifier,
       [](const auto& view) {
         return outletsOf<ContactSuggestionTableViewCell>(view, [](auto& cell) {
           return Views{cell.contactsImageView, cell.contactsName, cell.contactsEmail, cell.appendButton};
         });
       }},
      {HistorySuggestionTableViewCell::kReuseIdentifier,
       [](const auto& view) {
         return outletsOf<HistorySuggestionTableViewCell>(view, [](auto& cell) {
           return Views{cell.searchQueryLabel, cell.mentionedUserSV, cell.userImageView, cell.userName,
                        cell.appendButton};
         });
       }},
      {SavedSearchSuggestionTableViewCell::kReuseIdentifier,
       [](const auto& view) {
         return outletsOf<SavedSearchSuggestionTableViewCell>(
             view, [](auto& cell) { return Views{cell.savedSearchNameLabel}; });
       }},
      {ServiceSuggestionCell::kReuseIdentifier,
       [](const auto& view) {
         return outletsOf<ServiceSuggestionCell>(view, [](auto& cell) { return Views{cell.collectionView}; });
       }},
      {SuggestionFooterTableViewCell::kReuseIdentifier,
       [](const auto& view) {
         return outletsOf<SuggestionFooterTableViewCell>(view, [](auto& cell) { return Views{cell.viewMoreButton}; });
       }},
  };
  for (const auto& [identifier, outlets] : cells) {
    const auto cell = table.dequeueReusableCell(identifier);
    // Stops the whole test at the first identifier that yields no cell, since the checks that
    // follow dereference it.
    ASSERT_TRUE(cell) << identifier;
    expectHeldTogether(*cell, identifier);
    expectInside(*cell, outlets(cell), identifier);
  }
  // The cast also gives null when the dequeued view is of another class, so the assertion below
  // covers both a missing header and a wrong one.
  const auto header = std::dynamic_pointer_cast<SuggestionSectionHeaderCellIOS11>(
      table.dequeueReusableHeaderFooterView(SuggestionSectionHeaderCellIOS11::kReuseIdentifier));
  ASSERT_TRUE(header) << "the section header is registered under its class name";
  expectHeldTogether(*header, "SuggestionSectionHeaderCellIOS11");
  expectInside(*header, {header->titleLabel}, "SuggestionSectionHeaderCellIOS11");
}

TEST_F(RegisteredViewsTest, EveryRegisteredNibBuildsWholeAndTheResultHeadersHoldTheirViews) {
  using namespace searchkit;
  // Only these nibs have their outlets checked. Any other registered nib still has to build and
  // keep its superview links, so a new one is covered without an entry here.
  const std::map<std::string, std::function<Views(const std::shared_ptr<ui::View>&)>> known = {
      {ServiceHeaderCellIOS11::kNibName,
       [](const auto& view) {
         return outletsOf<ServiceHeaderCellIOS11>(view, [](auto& header) {
           return Views{header.serviceImageView, header.viewAllButton, header.sectionSeparatorView,
                        header.serviceDisplayName, header.accountDisplayName};
         });
       }},
      {StickyServiceHeaderCellIOS11::kNibName,
       [](const auto& view) {
         return outletsOf<StickyServiceHeaderCellIOS11>(view, [](auto& header) {
           return Views{header.accountDisplayName};
         });
       }},
      {SinglePortalHeaderView::kNibName,
       [](const auto& view) {
         return outletsOf<SinglePortalHeaderView>(view, [](auto& header) {
           return Views{header.allPortalButton, header.separatorLabel, header.selectedPortalButton,
                        header.separatorLineView, header.sortByButton};
         });
       }},
  };
  const auto names = ui::NibRegistry::shared().names();
  for (const auto& [name, outlets] : known) {
    // The loop below walks registered names only, so a known header absent from the registry would
    // be skipped there unnoticed. This check makes its absence a failure, and EXPECT lets each
    // missing name be reported.
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name << " is registered at start-up";
  }
  for (const auto& name : names) {
    const auto nib = ui::Nib::named(name);
    ASSERT_TRUE(nib) << name;
    const auto views = nib->instantiate();
    // Both a failure to build and a nib without views end the test here, which also guarantees
    // that front() below has an element.
    ASSERT_FALSE(views.empty()) << name;
    // A nib may yield several top-level views, and each one's tree is walked.
    for (const auto& view : views) expectHeldTogether(*view, name);
    if (const auto found = known.find(name); found != known.end()) {
      // The outlets are read from the first top-level view, so a header listed in the map must
      // come first in its nib.
      expectInside(*views.front(), found->second(views.front()), name);
    }
  }
}

}  // namespace
}  // namespace searchkittest
