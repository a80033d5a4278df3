/*
 * Loads the section header cells from their nibs, gives them made-up sections and checks the
 * texts, icon, shadow and taps that result. A section passes through setItem, which fills the
 * labels, the service name and the icon; prepareForReuse clears them, and a style change redraws
 * icon and shadow. Taps on the view-all button are followed to the table delegate and then to the
 * host listener, both writing to one list so that their order can be compared. The interface style
 * and the event listeners are shared by the whole process, so tests set them before they rely on
 * them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Nib.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/ViewQuery.h"
#include "search_client/Model/Search/MetaData/SearchResultsMetaData.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Listeners/SearchKitEventListeners.h"
#include "search_ui/Models/ViewModel/ServiceResultViewModel.h"
#include "search_ui/SearchResults/ServiceIconUtils.h"
#include "search_ui/Views/KSLabel.h"
#include "search_ui/Views/SectionHeaders/ServiceHeaderCellIOS11.h"
#include "tests/search_ui/RecordingViewAllHost.h"
#include "tests/search_ui/SearchKitFixture.h"
#include "tests/support/ShownView.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using searchclient::SearchResultsMetaData;
using searchkit::ServiceHeaderCellIOS11;
using searchkit::ServiceIconUtils;

// A section as the table hands it to its header: only what the header reads is real.
class HeaderSection : public searchkit::ServiceResultViewModel {
 public:
  // Takes its texts as given, so a test controls exactly what the header has to work with.
  HeaderSection(std::string service, std::string title, std::shared_ptr<SearchResultsMetaData> metaData)
      : service_(std::move(service)), title_(std::move(title)), metaData_(std::move(metaData)) {}
  std::size_t rowCount() const override { return 0; }
  std::string sectionTitle() const override { return title_; }
  std::string serviceName() const override { return service_; }
  // The interface wants a reference, so a member has to stand behind it. The title serves for
  // that.
  const std::string& searchQuery() const override { return title_; }
  Rows& searchResults() override { return rows_; }
  const Rows& searchResults() const override { return rows_; }
  void setSearchResults(Rows rows) override { rows_ = std::move(rows); }
  const std::shared_ptr<SearchResultsMetaData>& searchResultsMetaData() const override { return metaData_; }
  void setSearchResultsMetaData(std::shared_ptr<SearchResultsMetaData> metaData) override {
    metaData_ = std::move(metaData);
  }
  bool hasMoreResults() const override { return false; }
  void setHasMoreResults(bool) override {}

 private:
  std::string service_;
  std::string title_;
  std::shared_ptr<SearchResultsMetaData> metaData_;
  Rows rows_;
};

// The title is derived from the service, so "quillos" is shown as "quillos title". Passing false
// for withMetaData gives a null pointer, which the header treats differently from metadata whose
// two fields are empty.
std::shared_ptr<HeaderSection> headerSection(const std::string& service,
                                             std::optional<std::string> accountID = std::nullopt,
                                             std::optional<std::string> displayName = std::nullopt,
                                             bool withMetaData = true) {
  return std::make_shared<HeaderSection>(
      service, service + " title",
      withMetaData ? std::make_shared<SearchResultsMetaData>(std::move(accountID), std::move(displayName))
                   : nullptr);
}

// Writes "table" and the service name into the list that the host recorder also uses, so the
// position in that list shows who was told first.
class RecordingHeaderTable : public searchkit::HeaderViewDelegate {
 public:
  explicit RecordingHeaderTable(std::shared_ptr<ViewAllTaps> taps) : taps_(std::move(taps)) {}
  void toggleSection(ui::View&, const std::string& serviceName) override {
    taps_->heard.push_back("table " + serviceName);
  }

 private:
  std::shared_ptr<ViewAllTaps> taps_;
};

class ServiceHeaderTest : public SearchKitFixture {
 protected:
  // Both nibs have to be registered before a test looks them up by name. The style is set to light
  // because the application object outlives a single test.
  ServiceHeaderTest() {
    ServiceHeaderCellIOS11::registerNib();
    searchkit::StickyServiceHeaderCellIOS11::registerNib();
    ui::Application::shared().setUserInterfaceStyle(ui::UserInterfaceStyle::light);
  }
  // Puts the light style back even when a test stopped early in the dark one.
  ~ServiceHeaderTest() override {
    ui::Application::shared().setUserInterfaceStyle(ui::UserInterfaceStyle::light);
  }

  // Returns null when the nib is missing or holds another type, so callers assert on the result
  // before they use it. The main queue is drained so that setup work the header queued while
  // loading is done before the test looks at it.
  std::shared_ptr<ServiceHeaderCellIOS11> loadHeader() {
    const auto nib = ui::Nib::named(ServiceHeaderCellIOS11::kNibName);
    EXPECT_TRUE(nib);
    if (!nib) return nullptr;
    auto header = std::dynamic_pointer_cast<ServiceHeaderCellIOS11>(nib->instantiate().front());
    drainMain();
    return header;
  }
  // The host's listener, recording into `taps`.
  static void listenAsHost(const std::shared_ptr<ViewAllTaps>& taps) {
    // The listeners go on the shared kit and stay there after the header is gone, so a test that
    // wants silence has to clear them itself.
    auto listeners = std::make_shared<searchkit::SearchKitEventListeners>();
    listeners->setResultActionListener(std::make_shared<RecordingViewAllHost>(taps));
    searchkit::KeloSearchKit::sharedInstance()->setSearchKitEventListeners(listeners);
  }
  static void tapViewAll(const std::shared_ptr<ServiceHeaderCellIOS11>& header) {
    // Keeps the header on screen while this object lives, so it has to stay in scope until the tap
    // is done. The button is then found by its visible title, as a person would find it.
    const testsupport::ShownView shown(header);
    const auto tapped = ui::ScreenDriver().tap(ui::ViewQuery::title(*header->viewAllButton->currentTitle()));
    ASSERT_TRUE(tapped.succeeded()) << tapped.failureReason();
  }
};

TEST_F(ServiceHeaderTest, AccountTextComesFromTheMailAddressOrTheDisplayName) {
  struct Case {
    const char* name;
    std::shared_ptr<HeaderSection> item;
    std::optional<std::string> shown;
  };
  // For "quillos" the text comes from the account ID, for the other services from the display
  // name, and it is wrapped in brackets with two spaces on either side. Missing or empty text
  // leaves the label with no text at all, whereas a section without metadata gives an empty
  // string.
  const std::vector<Case> cases = {
      {"mail uses the address", headerSection("quillos", "ann@example.com", "Ann Work"),
       "  (ann@example.com)  "},
      {"mail without an address", headerSection("quillos", std::nullopt, "Ann Work"), std::nullopt},
      {"mail with an empty address", headerSection("quillos", "", "Ann Work"), std::nullopt},
      {"others use the display name", headerSection("tribo", "42", "Kelo Desk"), "  (Kelo Desk)  "},
      {"an empty display name", headerSection("jabbro", "42", ""), std::nullopt},
      {"no display name", headerSection("helpa", "42", std::nullopt), std::nullopt},
      {"no metadata", headerSection("staffa", std::nullopt, std::nullopt, false), ""},
  };
  for (const auto& c : cases) {
    const auto header = loadHeader();
    ASSERT_TRUE(header);
    // Text from an earlier section is put in first, so a case that expects nothing fails if
    // setItem merely leaves the label alone.
    header->accountDisplayName->setText("  (earlier)  ");
    header->setItem(c.item);
    EXPECT_EQ(header->accountDisplayName->text(), c.shown) << c.name;
    EXPECT_EQ(header->serviceDisplayName->text(), c.item->sectionTitle()) << c.name;
    EXPECT_EQ(header->serviceName, c.item->serviceName()) << c.name;
  }
}

// Without prepareForReuse in between, a null item is ignored: item, name, texts and image all stay
// those of the mail section. The reuse test further down shows the other order of calls.
TEST_F(ServiceHeaderTest, NoItemLeavesTheHeaderAsItWas) {
  const auto header = loadHeader();
  ASSERT_TRUE(header);
  const auto mail = headerSection("quillos", "ann@example.com", "Ann");
  header->setItem(mail);
  // Kept to compare identity later, so even an equal image drawn again would fail the test.
  const auto image = header->serviceImageView->image();
  header->setItem(nullptr);
  EXPECT_EQ(header->item(), mail);
  EXPECT_EQ(header->serviceName, "quillos");
  EXPECT_EQ(header->serviceDisplayName->text(), "quillos title");
  EXPECT_EQ(header->accountDisplayName->text(), "  (ann@example.com)  ");
  EXPECT_EQ(header->serviceImageView->image(), image);
}

// The lookup is exact: "Quillos" with a capital and "quillos " with a trailing space find nothing.
// Service keys and asset names do not always match, as with "documents" and its scribo asset, so a
// new service needs its own entry.
TEST(ServiceIconUtilsTest, EachServiceHasItsAssetAndOthersNone) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"all", "searchsdk-service-all-colored"},
      {"jabbro", "searchsdk-service-jabbro-colored"},
      {"personalContacts", "searchsdk-service-rolla-colored"},
      {"staffa", "searchsdk-service-staffa-colored"},
      {"tribo", "searchsdk-service-tribo-colored"},
      {"quillos", "searchsdk-service-quillo-colored"},
      {"documents", "searchsdk-service-scribo-colored"},
      {"salix", "searchsdk-service-salix-colored"},
      {"helpa", "searchsdk-service-helpa-colored"},
      {"lorra", "searchsdk-service-lorra-colored"},
      {"chartr", "searchsdk-service-chartr-colored"},
      {"website", "searchsdk-service-help-pages-colored"},
      {"buildr", "searchsdk-service-buildr-colored"},
      {"rereverov", "searchsdk-service-krostr-colored"},
      {"blastr", "searchsdk-service-blastr-colored"},
      {"ledgr", "searchsdk-service-ledgr-colored"},
      {"billr", "searchsdk-service-billr-colored"},
      {"vaulto", "searchsdk-service-vaulto"},
      {"", std::nullopt},
      {"Quillos", std::nullopt},
      {"quillos ", std::nullopt},
      {"unlisted", std::nullopt},
  };
  // Checks both directions: a named asset has to load, and a service without one has to give a
  // null icon rather than a placeholder.
  for (const auto& [service, asset] : cases) {
    EXPECT_EQ(ServiceIconUtils::assetName(service), asset) << service;
    // The bundle carries every named asset.
    EXPECT_EQ(ServiceIconUtils::getServiceIcon(service) != nullptr, asset.has_value()) << service;
  }
}

TEST_F(ServiceHeaderTest, AServiceWithoutAnIconHidesItUntilReuse) {
  const auto header = loadHeader();
  ASSERT_TRUE(header);
  // Starting with a service that has an icon makes the later hiding a real change.
  header->setItem(headerSection("tribo"));
  const auto shown = header->serviceImageView->image();
  ASSERT_TRUE(shown);
  EXPECT_FALSE(header->serviceImageView->isHidden());
  // The image shown is wider than the asset itself: one 24 points wide would be shown as 30.
  EXPECT_EQ(shown->size().width, ServiceIconUtils::getServiceIcon("tribo")->size().width + 6)
      << "3 points each side";

  header->setItem(headerSection("unlisted"));
  EXPECT_TRUE(header->serviceImageView->isHidden());
  EXPECT_EQ(header->serviceDisplayName->text(), "unlisted title") << "the rest of the header works";
  // The reset is checked before another item is set, so it has to come from prepareForReuse alone.
  header->prepareForReuse();
  EXPECT_FALSE(header->serviceImageView->isHidden());
}

TEST_F(ServiceHeaderTest, DarkStyleDrawsTheIconAsAWhiteTemplate) {
  const auto header = loadHeader();
  ASSERT_TRUE(header);
  header->setItem(headerSection("jabbro"));
  EXPECT_EQ(header->serviceImageView->image()->renderingMode(), ui::ImageRenderingMode::automatic)
      << "light keeps the icon's own colours";

  // The test delivers the style change itself, so it has to take the old traits before the switch.
  // Taken afterwards, they would equal the new ones and the change would count as none.
  const auto before = header->traitCollection();
  ui::Application::shared().setUserInterfaceStyle(ui::UserInterfaceStyle::dark);
  header->traitCollectionDidChange(before);
  EXPECT_EQ(header->serviceImageView->image()->renderingMode(), ui::ImageRenderingMode::alwaysTemplate);
  EXPECT_EQ(header->serviceImageView->tintColor(), ui::Color::white());
  // A new section in the dark style is drawn the same way.
  header->setItem(headerSection("quillos"));
  EXPECT_EQ(header->serviceImageView->image()->renderingMode(), ui::ImageRenderingMode::alwaysTemplate);
}

TEST_F(ServiceHeaderTest, EachStyleChangeRedrawsTheShadowOnce) {
  const auto header = loadHeader();
  ASSERT_TRUE(header);
  const auto& strip = *header->sectionSeparatorView;
  // The value is barely above zero and is compared exactly, so rounding it to 0 fails.
  EXPECT_EQ(strip.layer().zPosition, 2.2250738585072014e-308);
  ASSERT_EQ(strip.layer().sublayers().size(), 1U) << "one inner shadow along the top edge";
  const auto first = strip.layer().sublayers().front();

  // The count has to stay at 1 through both changes. A redraw that added its layer without
  // removing the old one would leave 2 after dark and 3 after light.
  for (const auto style : {ui::UserInterfaceStyle::dark, ui::UserInterfaceStyle::light}) {
    const auto before = header->traitCollection();
    ui::Application::shared().setUserInterfaceStyle(style);
    header->traitCollectionDidChange(before);
    // A redraw queued on the main queue has to finish before the layers are compared.
    drainMain();
    ASSERT_EQ(strip.layer().sublayers().size(), 1U);
    EXPECT_NE(strip.layer().sublayers().front(), first) << "drawn again for the new style";
  }
  const auto redrawn = strip.layer().sublayers().front();
  // The current traits are passed as the previous ones, so nothing differs. The queue is still
  // drained, since a redraw that merely came late would otherwise go unnoticed.
  header->traitCollectionDidChange(header->traitCollection());
  drainMain();
  ASSERT_EQ(strip.layer().sublayers().size(), 1U);
  EXPECT_EQ(strip.layer().sublayers().front(), redrawn) << "an unchanged style draws nothing";
}

TEST_F(ServiceHeaderTest, ViewAllTellsTheTableThenTheHostWithPositionZero) {
  struct Case {
    const char* name;
    bool tableAlive;
    bool hostListens;
    std::vector<std::string> heard;
  };
  // Table and host are told independently: losing either one leaves the other's entry as it is.
  // The trailing 0 in the host's entry is the position reported with the tap.
  const std::vector<Case> cases = {
      {"both", true, true, {"table helpa", "host helpa 0"}},
      {"table gone", false, true, {"host helpa 0"}},
      {"no host listener", true, false, {"table helpa"}},
  };
  for (const auto& c : cases) {
    const auto taps = std::make_shared<ViewAllTaps>();
    // The kit is shared between the cases, so the listener of the case before has to go or "no
    // host listener" would still have one.
    searchkit::KeloSearchKit::sharedInstance()->setSearchKitEventListeners(nullptr);
    if (c.hostListens) listenAsHost(taps);
    const auto header = loadHeader();
    ASSERT_TRUE(header);
    header->setItem(headerSection("helpa"));
    auto table = std::make_shared<RecordingHeaderTable>(taps);
    header->delegate = table;
    // Drops the test's own reference. The case expects no table entry, so the header must not keep
    // its delegate alive.
    if (!c.tableAlive) table.reset();
    tapViewAll(header);
    EXPECT_EQ(taps->heard, c.heard) << c.name;
  }
}

// A reused header whose section has no stored model must not show or open the section before it.
TEST_F(ServiceHeaderTest, AReusedHeaderWithoutAModelForgetsTheServiceBefore) {
  // The same header first shows a mail section, then goes through reuse and gets no item. The
  // texts have to be gone and the service name back at "all", so the tap reports "all" instead of
  // opening the mail section.
  const auto taps = std::make_shared<ViewAllTaps>();
  listenAsHost(taps);
  const auto header = loadHeader();
  ASSERT_TRUE(header);
  const auto table = std::make_shared<RecordingHeaderTable>(taps);
  header->delegate = table;
  header->setItem(headerSection("quillos", "ann@example.com", "Ann"));

  // This has to come before the null item, which by itself clears nothing.
  header->prepareForReuse();
  header->setItem(nullptr);
  // A label without text and one with an empty string both count as blank here.
  EXPECT_EQ(header->serviceDisplayName->text().value_or(""), "");
  EXPECT_EQ(header->accountDisplayName->text().value_or(""), "");
  EXPECT_EQ(header->serviceName, "all");
  tapViewAll(header);
  EXPECT_EQ(taps->heard, (std::vector<std::string>{"table all", "host all 0"}));
}

TEST_F(ServiceHeaderTest, TheStickyHeaderTakesTheCardColourAndALargerAccountFont) {
  // Loaded by hand instead of through loadHeader, which casts to the other cell type and drains
  // the main queue before returning.
  const auto nib = ui::Nib::named(searchkit::StickyServiceHeaderCellIOS11::kNibName);
  ASSERT_TRUE(nib);
  const auto header =
      std::dynamic_pointer_cast<searchkit::StickyServiceHeaderCellIOS11>(nib->instantiate().front());
  ASSERT_TRUE(header);
  // Has to be read before the queue is drained, because the larger font is applied there. A nib
  // font of 12 points would then read 13; read afterwards, the size would be compared with itself.
  const auto size = header->accountDisplayName->font().pointSize();
  drainMain();
  EXPECT_EQ(header->accountDisplayName->font().pointSize(), size + 1);
  EXPECT_EQ(header->contentView()->backgroundColor(), header->accountDisplayName->backgroundColor());
  // This cell takes its section through a plain member, and assigning it leaves the account label
  // blank.
  header->item = headerSection("tribo");
  EXPECT_EQ(header->accountDisplayName->text().value_or(""), "") << "its item shows nothing";
}

}  // namespace
}  // namespace searchkittest
