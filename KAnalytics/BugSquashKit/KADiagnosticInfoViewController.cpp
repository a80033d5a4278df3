/*
 * Turns loosely typed diagnostic data into checked text rows and shows them in a table.
 * setDignoInfo copies the usable entries into sections, which the table's data source methods then
 * read by index. Colours come from the feedback theme: the view and table take theirs in
 * applyStyles, the cells theirs as they are handed out. A change of appearance therefore needs
 * both a restyle and a reload.
 */
#include "KAnalytics/BugSquashKit/KADiagnosticInfoViewController.h"

#include "KAnalytics/BugSquashKit/Picker/KADiagnosticInfoCell.h"
#include "KAnalytics/Theme/KAFeedbackTheme.h"
#include "KAnalytics/common/KABundle.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace kanalytics {

// Replaces the earlier sections; without info the table has none. It does not reload the table, so
// info set after viewDidLoad shows only at the next reload.
void KADiagnosticInfoViewController::setDignoInfo(const std::optional<platform::PropertyValue::Array>& info) {
  sections_.clear();
  if (!info) return;
  // Read type-checked: the host may hand over any shape the engine's size check lets through.
  for (const auto& section : *info) {
    const auto* rows = section.arrayValue();
    // An entry that is no array gives no section, so later ones move up. An array without a usable
    // row still gives an empty section.
    if (!rows) continue;
    std::vector<Row> kept;
    for (const auto& row : *rows) {
      const auto* key = row.valueForKey("key");
      const auto* value = row.valueForKey("value");
      if (key && value && key->stringValue() && value->stringValue())
        kept.emplace_back(*key->stringValue(), *value->stringValue());
    }
    sections_.push_back(std::move(kept));
  }
}

void KADiagnosticInfoViewController::viewDidLoad() {
  tableView_ = std::make_shared<platform::ui::TableView>(view()->bounds());
  view()->addSubview(tableView_);
  registerOutlet("tableView", tableView_);
  setTitle(KABundle::getInstance().bugSquashString("kanalytics.feedback.navbar.title.diagnosticinfo"));
  tableView_->registerCell(KADiagnosticInfoCell::kIdentifier, [] { return std::make_shared<KADiagnosticInfoCell>(); });
  tableView_->setEstimatedRowHeight(44);
  tableView_->setRowHeight(platform::ui::TableView::kAutomaticDimension);
  tableView_->setSeparatorColor(platform::ui::Color::clear());
  // The themes are taken before applyStyles and the first reload, as both read them.
  style_.takeThemes();
  applyStyles();
  tableView_->setDataSource(sharedAs<KADiagnosticInfoViewController>());
  tableView_->reloadData();
}

int KADiagnosticInfoViewController::numberOfRows(platform::ui::TableView&, int section) {
  return static_cast<int>(sections_.at(static_cast<std::size_t>(section)).size());
}

std::shared_ptr<platform::ui::TableViewCell> KADiagnosticInfoViewController::cellForRow(
    platform::ui::TableView& table, const platform::ui::IndexPath& indexPath) {
  const auto cell = std::dynamic_pointer_cast<KADiagnosticInfoCell>(table.dequeueReusableCell(KADiagnosticInfoCell::kIdentifier));
  const auto& [key, value] =
      sections_.at(static_cast<std::size_t>(indexPath.section)).at(static_cast<std::size_t>(indexPath.row));
  cell->headerLabel()->setText(key);
  cell->subHeaderLabel()->setText(value);
  const auto& theme = style_.feedbackTheme();
  // The theme may give no colour, or one that is itself empty; both are checked before the double
  // dereference, and otherwise the labels keep the colour they have.
  if (const auto colour = theme->diagnosticInfoTextColor(); colour && *colour) {
    cell->headerLabel()->setTextColor(**colour);
    cell->subHeaderLabel()->setTextColor(**colour);
  }
  if (const auto background = theme->diagnosticInfoBGColor()) cell->setBackgroundColor(*background);
  return cell;
}

void KADiagnosticInfoViewController::traitCollectionDidChange(const platform::ui::TraitCollection& previous) {
  if (!style_.appearanceChanged(previous, traitCollection())) return;
  applyStyles();
  tableView_->reloadData();
}

void KADiagnosticInfoViewController::applyStyles() {
  style_.applyNavigationStyle(*this);
  if (const auto background = style_.feedbackTheme()->diagnosticInfoBGColor()) {
    view()->setBackgroundColor(*background);
    tableView_->setBackgroundColor(*background);
  }
}

}  // namespace kanalytics
