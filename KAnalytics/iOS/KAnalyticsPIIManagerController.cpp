/*
 * Runs the privacy screen from a list of text entries such as "tracking_on", with one table
 * section per entry. viewDidLoad takes the themes, sets up the table and ends in reloadTable,
 * which builds the list from the engine's settings; the table callbacks then turn each entry into
 * a switch row and a measured footer. A flip comes back through didChangeStatus, which writes it
 * to the engine, rewrites the entry and adds or removes the personal data section. List and table
 * must change together, since the section count is the list's size.
 */
#include "KAnalytics/iOS/KAnalyticsPIIManagerController.h"

#include <algorithm>

#include "KAnalytics/Theme/KASettingsTheme.h"
#include "KAnalytics/Theme/KATheme.h"
#include "KAnalytics/Theme/KAThemeManager.h"
#include "KAnalytics/common/KABundle.h"
#include "KAnalytics/common/KAEngine.h"
#include "KAnalytics/iOS/KAPIIMTableViewCell.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextMeasurement.h"

namespace kanalytics {
namespace {

constexpr const char* kTracking = "tracking";
constexpr const char* kSendCrash = "sendcrash";
constexpr const char* kPersonalized = "personalized";
// Both the section number and the count of sections that come before it: tracking is 0 and crash
// reports 1, so a table with exactly 2 sections has no personal data section.
constexpr int kPersonalDataSection = 2;
constexpr double kPrivacyRowEstimate = 44;

// Joins kind and state, so ("sendcrash", false) gives "sendcrash_off". The rows read the state
// from the ending and the kind from the start, so both parts must keep this form.
std::string switchEntry(const char* kind, bool on) { return std::string(kind) + (on ? "_on" : "_off"); }

std::string privacyText(const char* key) { return KABundle::getInstance().localizedString(key); }

}  // namespace

void KAnalyticsPIIManagerController::loadView() {
  ViewController::loadView();
  // The full bounds are only a starting frame; viewWillLayoutSubviews moves the table below the
  // bar.
  tableView_ = std::make_shared<platform::ui::TableView>(view()->bounds(), platform::ui::TableViewStyle::grouped);
  view()->addSubview(tableView_);
  registerOutlet("tableView", tableView_);
}

void KAnalyticsPIIManagerController::viewDidLoad() {
  ViewController::viewDidLoad();
  permissionList_.clear();
  theme_ = KAThemeManager::sharedThemeManager();
  settingsTheme_ = KAThemeManager::sharedSettingsThemeManager();
  // Needs theme_, so it comes after the theme managers have been asked.
  applyNavigationTheme();
  setTitle(privacyText("kanalytics.analytics.title"));
  // The cell type has to be registered before reloadTable at the end, since cellForRow dequeues by
  // this identifier.
  tableView_->registerCell(KAPIIMTableViewCell::kReuseIdentifier, [] { return KAPIIMTableViewCell::make(); });
  tableView_->setAllowsSelection(false);
  tableView_->setRowHeight(platform::ui::TableView::kAutomaticDimension);
  tableView_->setEstimatedRowHeight(kPrivacyRowEstimate);
  const auto self = sharedAs<KAnalyticsPIIManagerController>();
  tableView_->setDataSource(self);
  tableView_->setDelegate(self);
  if (settingsTheme_) {
    if (const auto color = answeredValue(settingsTheme_->viewBGColor())) view()->setBackgroundColor(*color);
    if (const auto color = answeredValue(settingsTheme_->tableViewSeparatorColor())) tableView_->setSeparatorColor(*color);
    // The theme may give no answer or a null button; in both cases no custom item is made and
    // backBarButton_ stays null.
    if (const auto button = settingsTheme_->backButton(); button && *button) {
      // The handler holds the screen weakly, so the theme's button does not own the screen and a
      // tap after it is gone does nothing.
      const std::weak_ptr<KAnalyticsPIIManagerController> weak = self;
      (*button)->addAction(
          [weak](platform::ui::Control&) {
            if (const auto screen = weak.lock()) screen->ka_goback();
          },
          platform::ui::ControlEvent::touchUpInside);
      backBarButton_ = platform::ui::BarButtonItem::withCustomView(*button);
      navigationItem().setLeftBarButtonItem(backBarButton_);
    }
  }
  // Runs after the block above because the attributes go on the item made there; without a custom
  // back button they are not used.
  if (const auto attributes = theme_ ? answeredValue(theme_->barButtontitleTextAttributes()) : std::nullopt;
      attributes && backBarButton_) {
    setTitleTextAttributes(*attributes, *backBarButton_);
  }
  reloadTable();
}

// The rows start under the navigation bar, where a person can reach their switches.
void KAnalyticsPIIManagerController::viewWillLayoutSubviews() {
  ViewController::viewWillLayoutSubviews();
  const auto stack = navigationController();
  // Without a navigation controller, or with its bar hidden, the table starts at the top of the
  // view.
  const double barBottom = stack && !stack->isNavigationBarHidden() ? platform::ui::NavigationBar::kHeight : 0;
  const auto bounds = view()->bounds();
  // The height is held at zero or more, for a view shorter than the bar.
  tableView_->setFrame({0, barBottom, bounds.width(), std::max(0.0, bounds.height() - barBottom)});
}

// The bar of the navigation controller that shows the screen; the changes stay after it is left.
void KAnalyticsPIIManagerController::applyNavigationTheme() {
  // The screen may be shown outside a navigation controller; then there is no bar to style.
  const auto navigation = navigationController();
  if (!theme_ || !navigation) return;
  const auto& bar = navigation->navigationBar();
  if (const auto translucent = theme_->translucent()) bar->setTranslucent(*translucent);
  if (const auto attributes = answeredValue(theme_->titleTextAttributes())) bar->setTitleTextAttributes(*attributes);
  if (const auto color = answeredValue(theme_->tintColor())) bar->setTintColor(*color);
  if (const auto color = answeredValue(theme_->barTintColor())) bar->setBarTintColor(*color);
}

void KAnalyticsPIIManagerController::setTitleTextAttributes(const platform::ui::TextAttributes& attributes,
                                                            platform::ui::BarButtonItem& forButton) {
  // The attributes are set once per state, so the title keeps its look when pressed, disabled or
  // focused.
  for (const auto state : {platform::ui::ControlState::normal, platform::ui::ControlState::highlighted,
                           platform::ui::ControlState::disabled, platform::ui::ControlState::focused}) {
    forButton.setTitleTextAttributes(attributes, state);
  }
}

// Rebuilds the list from the engine in a fixed order: tracking, crash reports, then personal data
// if it applies. kPersonalDataSection relies on that order. With a signed-in user, tracking on and
// crash reports off, the list has three entries; with both off it has two.
void KAnalyticsPIIManagerController::reloadTable() {
  auto& engine = KAEngine::getInstance();
  permissionList_.clear();
  const bool tracking = engine.shouldCollectData();
  const bool crashReports = engine.crashReportStatus();
  permissionList_.push_back(switchEntry(kTracking, tracking));
  permissionList_.push_back(switchEntry(kSendCrash, crashReports));
  if (engine.isUserLoggedIn() && (tracking || crashReports)) {
    // Remembered as well as listed, so didChangeStatus can put the section back with the same
    // state after it was removed.
    piiPermissionStatus_ = switchEntry(kPersonalized, engine.shouldSendPersonalizedData());
    permissionList_.push_back(piiPermissionStatus_);
  }
  tableView_->reloadData();
}

int KAnalyticsPIIManagerController::numberOfSections(platform::ui::TableView&) {
  return static_cast<int>(permissionList_.size());
}

std::shared_ptr<platform::ui::TableViewCell> KAnalyticsPIIManagerController::cellForRow(
    platform::ui::TableView& table, const platform::ui::IndexPath& indexPath) {
  // The cast gives null for a cell of another type, and the row is then returned as null.
  auto cell = std::dynamic_pointer_cast<KAPIIMTableViewCell>(table.dequeueReusableCell(KAPIIMTableViewCell::kReuseIdentifier));
  if (!cell) return nullptr;
  cell->setSelectionStyle(platform::ui::TableViewCellSelectionStyle::none);
  // The theme goes in before the entry because setPermissionData is what applies it.
  cell->setSettingsTheme(settingsTheme_);
  cell->setPermissionData(permissionList_.at(static_cast<std::size_t>(indexPath.section)));
  cell->setTcdelegate(sharedAs<KAnalyticsPIIManagerController>());
  return cell;
}

// Tracking has two texts, depending on whether someone is signed in. An entry that is neither
// tracking nor personal data falls through to the crash report text. at() throws for a section
// outside the list.
std::string KAnalyticsPIIManagerController::getFooterTextForSection(int section) const {
  const auto& entry = permissionList_.at(static_cast<std::size_t>(section));
  if (entry.starts_with(kTracking)) {
    return privacyText(KAEngine::getInstance().isUserLoggedIn() ? "kanalytics.analytics.tracking.footer"
                                                                    : "kanalytics.analytics.tracking.anonymous.footer");
  }
  if (entry.starts_with(kPersonalized)) return privacyText("kanalytics.analytics.anonymouse.footer");
  return privacyText("kanalytics.analytics.crashreport.footer");
}

// Tries the theme's font name first and falls back to the system font when there is no name or no
// font by that name. The weight counts only for the system font.
platform::ui::Font KAnalyticsPIIManagerController::fontOfSize(double size, platform::ui::FontWeight weight) const {
  if (const auto name = settingsTheme_ ? answeredValue(settingsTheme_->fontName()) : std::nullopt) {
    if (const auto font = platform::ui::Font::named(*name, size)) return *font;
  }
  return platform::ui::Font::systemFont(size, weight);
}

// A complete footer font from the theme wins over the theme's font name at the default size.
platform::ui::Font KAnalyticsPIIManagerController::footerFont() const {
  if (const auto font = settingsTheme_ ? answeredValue(settingsTheme_->footerTextFont()) : std::nullopt) return *font;
  return fontOfSize(kFooterFontSize, platform::ui::FontWeight::regular);
}

double KAnalyticsPIIManagerController::lineSpacing() const {
  const auto spacing = settingsTheme_ ? settingsTheme_->lineSpacing() : std::nullopt;
  return spacing.value_or(kDefaultLineSpacing);
}

// Divides the spacing by the font's line height because the attribute takes a ratio: 5 points with
// a line height of 20 gives 0.25. The font must have a line height above zero.
platform::ui::AttributedString KAnalyticsPIIManagerController::getAttributedString(const std::string& text,
                                                                                   const platform::ui::Font& font,
                                                                                   double lineSpace) {
  platform::ui::TextAttributes attributes;
  attributes.font = font;
  // The paragraph's spacing in points, as a share of the font's line.
  attributes.lineSpacing = lineSpace / font.lineHeight();
  return platform::ui::AttributedString(text, attributes);
}

// Measures with the same attributed text that the footer label shows, so both use one font and
// spacing. Only the size carries meaning; the origin is always zero.
platform::ui::Rect KAnalyticsPIIManagerController::getRectForString(const std::string& text, double width,
                                                                    const platform::ui::Font& font, double lineSpace) {
  const auto size =
      platform::ui::TextMeasurement::boundingSize(getAttributedString(text, font, lineSpace), width, lineSpace);
  return {{0, 0}, size};
}

// Must come to the same height as the view from viewForFooter, so both use the same text, font,
// width and margins. A table 320 wide leaves 280 for the text, and text 30 high makes a footer of
// 50.
double KAnalyticsPIIManagerController::heightForFooter(platform::ui::TableView& table, int section) {
  const auto width = table.bounds().width() - 2 * kFooterMargin;
  return getRectForString(getFooterTextForSection(section), width, footerFont(), lineSpacing()).height() +
         2 * kFooterTextTop;
}

std::shared_ptr<platform::ui::View> KAnalyticsPIIManagerController::viewForFooter(platform::ui::TableView& table,
                                                                                 int section) {
  const auto text = getFooterTextForSection(section);
  const auto font = footerFont();
  const auto rect = getRectForString(text, table.bounds().width() - 2 * kFooterMargin, font, lineSpacing());
  auto footer = std::make_shared<platform::ui::View>(
      platform::ui::Rect{0, 0, table.bounds().width(), rect.height() + 2 * kFooterTextTop});
  footer->setBackgroundColor(platform::ui::Color::clear());
  // The label takes the measured size and sits inside the side and top margins; the footer's
  // height adds the top margin twice, which leaves equal room below.
  auto label = std::make_shared<platform::ui::Label>(
      platform::ui::Rect{kFooterMargin, kFooterTextTop, rect.width(), rect.height()});
  label->setNumberOfLines(0);
  label->setAttributedText(getAttributedString(text, font, lineSpacing()));
  const auto color = settingsTheme_ ? answeredValue(settingsTheme_->footerTextColor()) : std::nullopt;
  label->setTextColor(color.value_or(platform::ui::Color::darkText()));
  footer->addSubview(label);
  return footer;
}

// A prefix match is enough because none of the three kinds begins with another.
int KAnalyticsPIIManagerController::entryIndex(const std::string& kind) const {
  for (std::size_t index = 0; index < permissionList_.size(); ++index) {
    if (permissionList_[index].starts_with(kind)) return static_cast<int>(index);
  }
  return -1;
}

// Handles a flip in three steps: fill in states not yet known, store the new value in the engine
// and the list, then show or hide the personal data section. Only the kind is read from forType,
// as its on or off ending may be out of date.
void KAnalyticsPIIManagerController::didChangeStatus(bool status, const std::string& forType) {
  auto& engine = KAEngine::getInstance();
  // Read before anything is changed, because the check at the end needs both states though only
  // one was flipped. If crash reports go off first, this finds "tracking_on" and the personal data
  // section stays.
  if (trackPermissionStatus_.empty()) trackPermissionStatus_ = switchEntry(kTracking, engine.shouldCollectData());
  if (piiPermissionStatus_.empty()) {
    piiPermissionStatus_ = switchEntry(kPersonalized, engine.shouldSendPersonalizedData());
  }
  if (crashPermissionStatus_.empty()) crashPermissionStatus_ = switchEntry(kSendCrash, engine.crashReportStatus());
  // Rewrites the entry in place, so a row that is later reused shows the new state; a kind not in
  // the list is skipped.
  const auto replace = [this](const char* kind, const std::string& entry) {
    if (const auto index = entryIndex(kind); index >= 0) permissionList_[static_cast<std::size_t>(index)] = entry;
  };
  if (forType.starts_with(kTracking)) {
    engine.enableTracking(status);
    trackPermissionStatus_ = switchEntry(kTracking, status);
    replace(kTracking, trackPermissionStatus_);
  }
  if (forType.starts_with(kSendCrash)) {
    engine.setCrashReportStatus(status);
    crashPermissionStatus_ = switchEntry(kSendCrash, status);
    replace(kSendCrash, crashPermissionStatus_);
  }
  // Personal data belongs to a signed-in user, so without one neither its setting nor the number
  // of sections changes.
  if (!engine.isUserLoggedIn()) return;
  if (forType.starts_with(kPersonalized)) {
    engine.trackWithPII(status);
    piiPermissionStatus_ = switchEntry(kPersonalized, status);
    replace(kPersonalized, piiPermissionStatus_);
  }
  if (trackPermissionStatus_ == switchEntry(kTracking, true) || crashPermissionStatus_ == switchEntry(kSendCrash, true)) {
    // Inserts only when the section is missing. If tracking is already on and crash reports go on
    // too, the table has 3 sections and nothing is added.
    if (tableView_->numberOfSections() == kPersonalDataSection) {
      tableView_->performBatchUpdates([this] {
        // The entry is appended in the same batch as the insertion, so the list's size matches the
        // table's new section count. Its state is the remembered one.
        permissionList_.push_back(piiPermissionStatus_);
        tableView_->insertSections({kPersonalDataSection}, platform::ui::TableViewRowAnimation::fade);
      });
    }
  } else if (tableView_->numberOfSections() > kPersonalDataSection) {
    tableView_->performBatchUpdates([this] {
      // The entry is found by kind while the section is removed by number. They agree because
      // personal data is always appended after the other two, at index 2.
      if (const auto index = entryIndex(kPersonalized); index >= 0) permissionList_.erase(permissionList_.begin() + index);
      tableView_->deleteSections({kPersonalDataSection}, platform::ui::TableViewRowAnimation::fade);
    });
  }
}

void KAnalyticsPIIManagerController::ka_goback() {
  // Does nothing when the screen is not in a navigation controller.
  if (const auto navigation = navigationController()) navigation->popViewController(true);
}

}  // namespace kanalytics
