/*
 * Builds a breadcrumb table header with two title buttons, a separator and a sort button, and
 * turns taps on it into calls on the delegate. setPortalData and setFilterModule each store their
 * argument and repaint the same views, so the later call decides what is on screen, while both
 * stored values stay for the tap handlers to read. A tap either calls the delegate directly or
 * builds Entry rows that presentChooser turns into an action sheet, and the picked row's closure
 * then runs against the delegate. Fonts and the first tints are applied in queued main-thread
 * blocks.
 */
#include "search_ui/Views/SectionHeaders/SinglePortalHeaderView.h"

#include "platform/ui/AlertAction.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/Window.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/DataStore/Portal.h"
#include "search_ui/Filters/DateDropDownFilterModule.h"
#include "search_ui/Filters/FilterModule.h"
#include "search_ui/Filters/FilterVCHelper.h"
#include "search_ui/KSDynamicColor.h"
#include "search_ui/KSFontConfig.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResultsTabLayout/MultiPortalDelegate.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/AlertControllerExtensions.h"
#include "search_ui/Utils/ButtonExtensions.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Utils/FontMetrics.h"
#include "search_ui/Views/KSAlertViewController.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
using Services = searchclient::KSClientServiceNameConstants;

constexpr double kPortalHeaderWidth = 375;
constexpr double kPortalHeaderHeight = 45;
constexpr const char* kSeparator = ">";
constexpr const char* kBlank = " ";
constexpr const char* kEntryIndent = "  ";
constexpr const char* kFilterByPrefix = "Filter By ";

ui::Color tint() { return ColorConstants::Components::buttonTintColor::tintColor(); }
ui::Color entryColour() { return ColorConstants::Components::AlertView::textColor(); }

// The host's medium-bold face a point above the theme's title, else the title font itself.
ui::Font headerFont() {
  const auto titleFont = ThemeService::sharedInstance().theme()->titleFont();
  const auto fonts = KeloSearchKit::sharedInstance()->getKSKitFontConfig();
  // The config and the font name inside it may each be missing, so both are tested before the name
  // is read.
  const std::string name = fonts && fonts->mediumBoldFontName ? *fonts->mediumBoldFontName : std::string();
  // value_or covers a name no font is found for. The fallback keeps the title's own size: with a
  // 17-point title a found font is 18 points and the fallback 17.
  return ui::Font::named(name, titleFont.pointSize() + 1).value_or(titleFont);
}

// The edition is read when the chooser's title is built. Enterprise gets the location wording and
// any other edition the team wording.
std::string fileStorageTitle() {
  return FilterVCHelper::currentVaultoEdition() == searchclient::VaultoEdition::enterprise ? "Filter By Location"
                                                                                          : "Filter By Team";
}

}  // namespace

// The frames are laid out for a 375 by 45 header: the line takes the last point, at y = 45 - 1 =
// 44, and the sort button ends at 324 + 40 = 364, 11 points from the right edge.
SinglePortalHeaderView::SinglePortalHeaderView()
    : TableViewHeaderFooterView(kNibName),
      allPortalButton(std::make_shared<ui::Button>(ui::Rect(16, 10, 110, 24))),
      separatorLabel(std::make_shared<ui::Label>(ui::Rect(130, 10, 12, 24))),
      selectedPortalButton(std::make_shared<ui::Button>(ui::Rect(146, 10, 160, 24))),
      separatorLineView(
          std::make_shared<ui::View>(ui::Rect(0, kPortalHeaderHeight - 1, kPortalHeaderWidth, 1))),
      sortByButton(std::make_shared<ui::Button>(ui::Rect(324, 10, 40, 24))) {
  for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
           allPortalButton, separatorLabel, selectedPortalButton, separatorLineView, sortByButton}) {
    contentView()->addSubview(view);
  }
}

void SinglePortalHeaderView::registerNib() {
  // Taps are wired in this factory and not in the constructor because addTarget is given the
  // header's shared pointer, which does not exist yet while the constructor runs.
  ui::NibRegistry::shared().registerNib(kNibName, [](const std::shared_ptr<ui::Responder>&) {
    auto header = std::make_shared<SinglePortalHeaderView>();
    header->setFrame(ui::Rect(0, 0, kPortalHeaderWidth, kPortalHeaderHeight));
    header->allPortalButton->addTarget(header, &SinglePortalHeaderView::allPortalTapped,
                                       ui::ControlEvent::touchUpInside);
    header->selectedPortalButton->addTarget(header, &SinglePortalHeaderView::currentPortalTapped,
                                            ui::ControlEvent::touchUpInside);
    header->sortByButton->addTarget(header, &SinglePortalHeaderView::sortByTapped,
                                    ui::ControlEvent::touchUpInside);
    // An icon without a title: found by its name.
    header->sortByButton->setAccessibilityIdentifier("sortByButton");
    return std::vector<std::shared_ptr<ui::View>>{header};
  });
}

void SinglePortalHeaderView::awakeFromNib() {
  TableViewHeaderFooterView::awakeFromNib();
  // No method of this class shows the sort button again, so the header's owner has to unhide it
  // where sorting applies.
  sortByButton->setHidden(true);
  allPortalButton->setTitle(std::string(kBlank));
  selectedPortalButton->setTitle(std::string(kBlank));
  separatorLabel->setText(std::string(kBlank));
  // The capture is weak, so a header dropped before the block runs is neither kept alive nor
  // touched.
  performUIUpdatesOnMain([weak = std::weak_ptr(sharedAs<SinglePortalHeaderView>())] {
    const auto self = weak.lock();
    if (!self) return;
    // Template rendering makes the icon take the tint colour set below instead of its own colours.
    // If the image isn't found, the button gets none.
    const auto sort = ui::Image::named("searchsdk-sort", KeloSearchKit::frameworkBundle());
    self->sortByButton->setImage(sort ? sort->withRenderingMode(ui::ImageRenderingMode::alwaysTemplate)
                                      : nullptr);
    self->sortByButton->setTintColor(tint());
    changeTintColor(*self->allPortalButton, tint(), ui::ControlState::normal);
    changeTintColor(*self->selectedPortalButton, tint(), ui::ControlState::normal);
    self->contentView()->setBackgroundColor(ColorConstants::ResultVC::ResultCell::CardViewbackgroundColor());
    self->separatorLineView->setBackgroundColor(ColorConstants::Components::SeparatorLine::BackgroundColor());
  });
}

// The pointer is stored before the null test. Passing null therefore leaves the old titles on
// screen but already switches currentPortalTapped to the filter's chooser and makes
// allPortalTapped do nothing.
void SinglePortalHeaderView::setPortalData(std::shared_ptr<Portal> portal) {
  portalData_ = std::move(portal);
  if (!portalData_) return;
  separatorLabel->setText(std::string(kSeparator));
  allPortalButton->setTitle(MultiPortalUtil::getAllPortalHeaderNameFor(portalData_->serviceName()));
  selectedPortalButton->setTitle(portalData_->pName());
  // A reused header that last showed a choice-less portal or a one-option filter is tappable again.
  for (const auto& button : {allPortalButton, selectedPortalButton}) {
    button->setUserInteractionEnabled(true);
    button->setTitleColor(std::nullopt);
  }
  queueFontChange();
}

void SinglePortalHeaderView::setFilterModule(std::shared_ptr<FilterModule> module) {
  filterModule_ = std::move(module);
  if (!filterModule_) return;
  // The casts pick the titles: a drop-down gives its selected value's name, a date filter the
  // display text of its date type. The drop-down is tested first, so it wins if a module passes
  // both casts.
  const auto dropDown = std::dynamic_pointer_cast<DropDownFilterModule>(filterModule_);
  const auto date = std::dynamic_pointer_cast<DateDropDownFilterModule>(filterModule_);
  std::string name;
  std::string value;
  if (dropDown) {
    name = dropDown->filterName;
    value = dropDown->selectionValueName;
  } else if (date) {
    name = date->filterName;
    value = displayValue(date->selection_DateType);
  }
  const auto muted = ThemeService::sharedInstance().theme()->subTitleColor();
  separatorLabel->setText(std::string(kSeparator));
  // In filter mode the left button only names the filter, so it is muted here and stops taking
  // taps below. setPortalData undoes both.
  allPortalButton->setTitleColor(muted);
  allPortalButton->setTitle(name);
  selectedPortalButton->setTitle(value);
  queueFontChange();
  allPortalButton->setUserInteractionEnabled(false);
  // A list of one option leaves nothing to choose, so the value button is muted and locked as
  // well.
  if (dropDown && dropDown->filtersBackUp.size() == 1) {
    selectedPortalButton->setUserInteractionEnabled(false);
    selectedPortalButton->setTitleColor(muted);
  }
}

void SinglePortalHeaderView::queueFontChange() {
  performUIUpdatesOnMain([weak = std::weak_ptr(sharedAs<SinglePortalHeaderView>())] {
    // changeFont is virtual, so a subclass's override is what runs here.
    if (const auto self = weak.lock()) self->changeFont();
  });
}

void SinglePortalHeaderView::changeFont() {
  for (const auto& button : {allPortalButton, selectedPortalButton}) {
    // The font is worked out again on each run, so a changed theme or host font is picked up the
    // next time a portal or filter is set.
    button->setTitleFont(FontMetrics::scaledFont(headerFont()));
  }
}

void SinglePortalHeaderView::allPortalTapped() {
  const auto table = delegate.lock();
  // Without a portal, or once the table is gone, the tap does nothing. The header changes none of
  // its own state and leaves that to the delegate.
  if (portalData_ && table) table->singlePortalToAllPortal(portalData_);
}

void SinglePortalHeaderView::currentPortalTapped() {
  // A stored portal takes precedence over a stored filter, so the table has to pass a null portal
  // for the filter's chooser to open. A filter that is not a drop-down opens nothing.
  if (!portalData_) {
    const auto dropDown = std::dynamic_pointer_cast<DropDownFilterModule>(filterModule_);
    if (!dropDown) return;
    presentChooser(kFilterByPrefix + dropDown->filterName, filterEntries(), selectedPortalButton, false);
    return;
  }
  // This test uses serviceName, set by the table, while portalEntries looks up the portal's own
  // serviceName(). The two have to name the same service for the sheet to fit the header.
  if (!MultiPortalUtil::isMultiPortal(serviceName.value_or(""))) return;
  presentChooser(portalChooserTitle(), portalEntries(), selectedPortalButton, false);
}

void SinglePortalHeaderView::sortByTapped() {
  const auto service = serviceName.value_or("");
  // The order the rows under the header were asked with: the portal's and the service's choice
  // may differ from it once another portal is shown.
  const auto chosen = [this, &service]() -> std::optional<SortByType> {
    // The sources are tried in order: what the delegate reports for the shown rows, the shown
    // portal's own order, then the order stored for the service. If none has one, the result is
    // nullopt and neither row is marked.
    if (const auto owner = delegate.lock()) {
      if (const auto shown = owner->sortOfShownRows(service)) return shown;
    }
    // A portal whose index path lies in section 0 is passed over here and falls through to the
    // service's stored order.
    if (portalData_ && portalData_->setIndexPath().section != 0) return portalData_->sortBy;
    const auto& stored = SearchResultsViewModel::serviceToSortBySelectedValues;
    const auto found = stored.find(service);
    return found == stored.end() ? std::nullopt : std::optional(found->second);
  }();
  std::vector<Entry> entries;
  for (const auto& [title, type] :
       {std::pair{" Relevance", SortByType::relavance}, std::pair{" Time", SortByType::time}}) {
    // The closure copies the portal and service as they are now, so a header reused while the
    // sheet is open does not redirect the choice. The portal may be null and is passed on as it
    // is.
    entries.push_back({title, chosen == type, chosen == type ? tint() : entryColour(),
                       [type, portal = portalData_, service](MultiPortalDelegate& table) {
                         table.changeSortBy(type, portal, service);
                       }});
  }
  presentChooser(I18NUtil::FilterVC::Sort::sortModuleName(), entries, sortByButton, true);
}

// A drop-down filter wins over the service: with a filter named Type the title is "Filter By
// Type", whatever serviceName holds. Services not listed here get the general options title.
std::string SinglePortalHeaderView::portalChooserTitle() const {
  if (const auto dropDown = std::dynamic_pointer_cast<DropDownFilterModule>(filterModule_)) {
    return kFilterByPrefix + dropDown->filterName;
  }
  const auto service = serviceName.value_or("");
  if (service == Services::Quillo) return "Filter By Account";
  if (service == Services::Tribo) return "Filter By Network";
  if (service == Services::Helpa) return "Filter By Portal";
  if (service == Services::Chartr) return "Filter By Workspace";
  if (service == Services::Lorra) return "Filter By Wiki";
  if (service == Services::Rereverov) return "Filter By Organization";
  if (service == Services::Vaulto) return fileStorageTitle();
  return I18NUtil::QuickActions::MoreOptionsTitle();
}

// portalData_ is read without a test, so the caller must make sure it is set, as
// currentPortalTapped does. The all-portals row comes first and is never marked, so two stored
// portals give three rows.
std::vector<SinglePortalHeaderView::Entry> SinglePortalHeaderView::portalEntries() const {
  const auto& all = SearchResultsViewModel::serviceToPortalsValues();
  const auto portals = all.find(portalData_->serviceName());
  if (portals == all.end()) return {};
  std::vector<Entry> entries;
  entries.push_back(
      {kEntryIndent + MultiPortalUtil::getAllPortalHeaderNameFor(portalData_->serviceName()).value_or(""),
       false, entryColour(),
       [shown = portalData_](MultiPortalDelegate& table) { table.singlePortalToAllPortal(shown); }});
  // The map's order is the index paths' order: section, then row.
  for (const auto& [place, portal] : portals->second) {
    // A place in the map may hold no portal, and it then gets no row.
    if (!portal) continue;
    // Comparing pID and not the pointer still marks the shown portal when the map holds another
    // object for it.
    const bool shown = portal->pID() == portalData_->pID();
    entries.push_back({kEntryIndent + portal->pName(), shown, shown ? tint() : entryColour(),
                       [portal](MultiPortalDelegate& table) { table.changeCurrentPortalTo(portal); }});
  }
  return entries;
}

std::vector<SinglePortalHeaderView::Entry> SinglePortalHeaderView::filterEntries() const {
  // The cast result is used untested below, so filterModule_ must be a drop-down.
  // currentPortalTapped checks this before calling.
  const auto dropDown = std::dynamic_pointer_cast<DropDownFilterModule>(filterModule_);
  const auto plain = KSDynamicColor(ui::Color::black(), ui::Color::white()).resolve();
  std::vector<Entry> entries;
  for (const auto& option : dropDown->filtersBackUp) {
    // Options are matched by their text: with "All" and "Docs" and the selection "Docs", only the
    // second row is checked.
    const bool chosen = option == dropDown->selectionValueName;
    entries.push_back(
        {kEntryIndent + option, chosen, chosen ? tint() : plain,
         [dropDown, option](MultiPortalDelegate& table) { table.changeCurrentFilter(dropDown, option); }});
  }
  return entries;
}

void SinglePortalHeaderView::presentChooser(const std::string& title, const std::vector<Entry>& entries,
                                            const std::shared_ptr<ui::View>& anchor, bool tintedSheet) {
  // The sheet needs a view controller to present it, found through the window. A header that is in
  // no window ends the tap here without a sheet.
  const auto shownIn = window();
  const auto presenter = shownIn ? shownIn->rootViewController() : nullptr;
  if (!presenter) return;
  auto sheet =
      std::make_shared<KSAlertViewController>(title, std::nullopt, ui::AlertControllerStyle::actionSheet);
  if (tintedSheet) sheet->view()->setTintColor(tint());
  for (const auto& entry : entries) {
    // The closure is copied because the caller's entries are gone by the time a row is picked. The
    // delegate is held weakly and locked only then, so a table that has gone away makes the pick
    // do nothing.
    auto action = ui::AlertAction::make(entry.title, ui::AlertActionStyle::standard,
                                        [owner = delegate, choose = entry.choose](ui::AlertAction&) {
                                          if (const auto table = owner.lock()) choose(*table);
                                        });
    action->setTitleTextColor(entry.colour);
    action->setChecked(entry.marked);
    action->setTitleTextAlignment(ui::TextAlignment::left);
    sheet->addAction(action);
  }
  sheet->addCancelButton();
  sheet->setModalPresentationStyle(ui::ModalPresentationStyle::popover);
  // The popover points at the tapped button. The rectangle is in the coordinates of sourceView,
  // which is why the anchor's bounds are used and not its frame.
  sheet->popoverPresentationController().sourceView = anchor;
  sheet->popoverPresentationController().sourceRect = anchor->bounds();
  presenter->present(sheet, true, [weak = std::weak_ptr<ui::AlertController>(sheet)] {
    if (const auto shown = weak.lock()) addTapOnOutSideToDismiss(shown);
  });
}

}  // namespace searchkit
