/*
 * Shows links to the terms and privacy pages in a table and, below it, three analytics consents
 * with a switch each. loadView creates the views and their targets, placeForWidth positions them,
 * and viewDidLoad fills in texts and switch positions. The consent state is read from the
 * analytics SDK when the view loads and handed back whenever a switch changes, with no copy kept
 * here. Links are identified by section number, so the order of arrayRows and the choice in
 * didSelectRow must agree.
 */
#include "app/PVPrivacyViewController.h"

#include <nlohmann/json.hpp>

#include "app/AnalyticsFacade.h"
#include "app/DataCentreAddress.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVEnvironment.h"
#include "app/PVSwitch.h"
#include "app/UIViewExtension.h"
#include "app/Utils/Localized.h"
#include "platform/foundation/URL.h"
#include "platform/ui/Application.h"
#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

// Used as the left and right inset of the heading and as the gap between table and heading.
constexpr double kPrivacyMargin = 20;
constexpr double kPrivacyLineHeight = 44;

}  // namespace

void PVPrivacyViewController::loadView() {
  ui::ViewController::loadView();
  const auto root = view();
  const auto self = sharedAs<PVPrivacyViewController>();

  auto table = std::make_shared<ui::TableView>();
  table->registerCell(kCellIdentifier, [] { return std::make_shared<ui::TableViewCell>(); });
  table->setDataSource(self);
  table->setDelegate(self);
  root->addSubview(table);
  registerOutlet("tableView", table);
  tableView = table;

  auto heading = std::make_shared<ui::Label>();
  root->addSubview(heading);
  registerOutlet("labelAnalytics", heading);
  labelAnalytics = heading;

  // Title and switch, one line each, in the order the block shows them.
  const auto addLine = [&](const char* labelName, const char* switchName, std::weak_ptr<ui::Label>& label,
                           std::weak_ptr<ui::Switch>& toggle,
                           void (PVPrivacyViewController::*action)(ui::Control&)) {
    // The outlets come in as references to the members, so this one lambda can set a different
    // pair on each call.
    auto title = std::make_shared<ui::Label>();
    title->setNumberOfLines(0);
    auto control = std::make_shared<PVSwitch>();
    control->addTarget(self, action, ui::ControlEvent::valueChanged);
    control->setAccessibilityIdentifier(switchName);
    root->addSubview(title);
    root->addSubview(control);
    registerOutlet(labelName, title);
    registerOutlet(switchName, control);
    label = title;
    toggle = control;
  };
  addLine("labelAllowStats", "switchStats", labelAllowStats, switchStats, &PVPrivacyViewController::switchTracking);
  addLine("labelAllowCrashReport", "switchCrash", labelAllowCrashReport, switchCrash,
          &PVPrivacyViewController::switchSendCrash);
  addLine("labelAllowEmail", "switchEmail", labelAllowEmail, switchEmail, &PVPrivacyViewController::switchShareEmail);
  // A first placement from the width at load time; viewDidLayoutSubviews repeats it whenever the
  // real width is known.
  placeForWidth(root->bounds().width());
}

// Embedded on iPad the screen is narrower than the one it was loaded for: each switch stays at the end
// of its title's line, inside the screen.
void PVPrivacyViewController::viewDidLayoutSubviews() {
  ui::ViewController::viewDidLayoutSubviews();
  placeForWidth(view()->bounds().width());
}

void PVPrivacyViewController::placeForWidth(double width) {
  const auto table = tableView.lock();
  const auto heading = labelAnalytics.lock();
  // Without the table or the heading there is no position to measure from, so the pass is skipped.
  if (!table || !heading) return;
  // The table has room for exactly two sections, each a 12-point header and a 64-point row: 2 * 76
  // = 152, so it runs from 100 to 252. The heading then starts at 272 and the consent lines at
  // 316, 360 and 404. Another entry in arrayRows needs a larger factor here, or it would not fit
  // the frame.
  table->setFrame({0, 100, width, 2 * (kRowHeight + kHeaderHeight)});
  double top = table->frame().maxY() + kPrivacyMargin;
  heading->setFrame({kPrivacyMargin, top, width - 2 * kPrivacyMargin, kPrivacyLineHeight});
  const auto placeLine = [&](const std::weak_ptr<ui::Label>& label, const std::weak_ptr<ui::Switch>& toggle) {
    // Moves down before placing, so the first line lands below the heading and not on it.
    top += kPrivacyLineHeight;
    if (const auto title = label.lock())
      title->setFrame({kPrivacyMargin, top, width - 100, kPrivacyLineHeight});
    // The switch is 51 wide and ends 20 from the right edge. The title ends at width - 80, which
    // leaves 9 points between them. The offset of 6 roughly centres a height of 31 in a line of
    // 44.
    if (const auto control = toggle.lock()) control->setFrame({width - 71, top + 6, 51, 31});
  };
  placeLine(labelAllowStats, switchStats);
  placeLine(labelAllowCrashReport, switchCrash);
  placeLine(labelAllowEmail, switchEmail);
}

void PVPrivacyViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  setTitle(Localized::string("PVSettings_table_Privacy"));
  if (const auto table = tableView.lock()) {
    auto footer = std::make_shared<ui::View>();
    footer->setBackgroundColor(ui::Color::clear());
    table->setTableFooterView(footer);
  }
  // The terms must stay first, because didSelectRow opens them for section 0 and the privacy
  // policy for any other section.
  arrayRows = {Localized::string("PVSettings_privacy_terms"), Localized::string("PVSettings_privacy_policy")};
  if (const auto label = labelAnalytics.lock()) label->setText(Localized::string("PVSettings_privacy_analytics"));

  const auto analytics = AnalyticsFacade::shared();
  const auto sdkText = [&](const std::weak_ptr<ui::Label>& label, const char* key) {
    // A key the SDK has no text for leaves the label empty.
    if (const auto shown = label.lock()) shown->setText(analytics->getLocalizableStringForKey(key).value_or(""));
  };
  sdkText(labelAllowStats, "kanalytics.analytics.tracking.cell.title");
  sdkText(labelAllowCrashReport, "kanalytics.analytics.crashreport.cell.title");
  sdkText(labelAllowEmail, "kanalytics.analytics.anonymouse.cell.title");
  // The switches take the SDK's current values once, at load; a change made elsewhere while the
  // screen is open does not move them.
  if (const auto toggle = switchStats.lock()) toggle->setOn(analytics->trackingStatus(), true);
  if (const auto toggle = switchCrash.lock()) toggle->setOn(analytics->crashReportStatus(), true);
  if (const auto toggle = switchEmail.lock()) toggle->setOn(analytics->pIITrackingStatus(), true);
  // arrayRows was empty until now, so the table has to ask for its sections again.
  if (const auto table = tableView.lock()) table->reloadData();
}

// Each link has a section of its own with a single row, which lets the section headers act as
// spacing between the links.
int PVPrivacyViewController::numberOfSections(ui::TableView&) { return static_cast<int>(arrayRows.size()); }

int PVPrivacyViewController::numberOfRows(ui::TableView&, int) { return 1; }

std::shared_ptr<ui::TableViewCell> PVPrivacyViewController::cellForRow(ui::TableView& table,
                                                                       const ui::IndexPath& indexPath) {
  auto cell = table.dequeueReusableCell(kCellIdentifier);
  if (!cell) return std::make_shared<ui::TableViewCell>();
  // The section, not the row, picks the text, since the row is 0 in each section.
  if (indexPath.section >= 0 && indexPath.section < static_cast<int>(arrayRows.size())) {
    cell->textLabel()->setText(arrayRows[static_cast<std::size_t>(indexPath.section)]);
  }
  // Only on a pad are the links drawn as rounded cards.
  if (ui::Application::shared().device().idiom == ui::UserInterfaceIdiom::pad) {
    UIViewExtension::roundCorners(*cell->contentView(), RectCorner::allCorners, 20);
  }
  return cell;
}

std::shared_ptr<ui::View> PVPrivacyViewController::viewForHeader(ui::TableView& table, int) {
  auto header = std::make_shared<ui::View>(ui::Rect{0, 0, table.bounds().width(), kHeaderHeight});
  // The header carries no text; it is a coloured strip that separates the links.
  header->setBackgroundColor(ui::Color::named("PVLightBlueORBlack").value_or(ui::Color::white()));
  return header;
}

void PVPrivacyViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
  const auto page = indexPath.section == 0 ? PVEnvironment::termsOfServiceURL() : PVEnvironment::privacyPolicyURL();
  const auto user = PVUserHandler::shared()->getCurrentUser();
  // The page address is adapted to the current account's kuid, or built without one when there is
  // no current user. If no address comes back, the tap does nothing.
  const auto rewritten = DataCentreAddress::pageForAccount(page, user ? std::optional(user->kuid) : std::nullopt);
  if (!rewritten) return;
  const auto url = platform::URL::make(*rewritten);
  auto& application = ui::Application::shared();
  // An address that cannot be parsed or that the system cannot open is dropped without a message.
  if (!url || !application.canOpenURL(*url)) return;
  application.open(*url, nlohmann::json::object());
}

// This handler and the two below pass the switch's new position straight to the SDK, each to a
// different setting. They are tied to valueChanged in loadView, so a mix-up there would change the
// wrong consent.
void PVPrivacyViewController::switchTracking(ui::Control& switchObject) {
  AnalyticsFacade::shared()->enableTracking(PVSwitch::switchedOn(switchObject));
}

void PVPrivacyViewController::switchShareEmail(ui::Control& switchObject) {
  AnalyticsFacade::shared()->trackWithPII(PVSwitch::switchedOn(switchObject));
}

void PVPrivacyViewController::switchSendCrash(ui::Control& switchObject) {
  AnalyticsFacade::shared()->setCrashReportStatus(PVSwitch::switchedOn(switchObject));
}

}  // namespace keyvant
