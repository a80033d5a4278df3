/*
 * Lists the names in a log folder and opens the chosen file in a viewer. The folder path and
 * encoding have to be set before the view loads, because viewDidLoad reads the names once into
 * logInfo_, and the rows and selections index that same list. Choosing a row reads and decodes the
 * file off the main thread, then returns to the main queue to push the viewer.
 */
#include "KAnalytics/BugSquashKit/KASystemLogListViewController.h"

#include <algorithm>

#include "KAnalytics/BugSquashKit/KASystemLogsViewController.h"
#include "KAnalytics/Logger/KALogText.h"
#include "KAnalytics/Theme/KAFeedbackTheme.h"
#include "KAnalytics/common/KABundle.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace kanalytics {

std::vector<std::string> KASystemLogListViewController::getFilesList() const {
  std::vector<std::string> names;
  std::error_code error;
  // The error_code forms report failure without throwing; an error part way through ends the loop
  // and keeps the names found so far.
  for (auto entry = std::filesystem::directory_iterator(logsDirPath_, error);
       !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    auto name = entry->path().filename().string();
    // This is a prefix test, so longer names that begin with ".DS_Store" are left out too.
    if (!name.starts_with(".DS_Store")) names.push_back(std::move(name));
  }
  // Directory order is unspecified, so sorting keeps the rows predictable. The order is by
  // character: "log10" comes before "log2".
  std::ranges::sort(names);
  return names;
}

namespace {

std::string logFileText(const std::filesystem::path& folder, const std::string& name, std::uint64_t encoding) {
  // A failed read and a failed decode both end as an empty string, so the viewer cannot tell them
  // from an empty file.
  const auto bytes = KALogText::readFile(folder, name);
  return bytes ? KALogText::decode(*bytes, encoding).value_or("") : std::string();
}

}  // namespace

std::string KASystemLogListViewController::getLogs(const std::string& fileName) const {
  return logFileText(logsDirPath_, fileName, logEncoding_);
}

void KASystemLogListViewController::viewDidLoad() {
  style_.takeThemes();
  tableView_ = std::make_shared<platform::ui::TableView>(view()->bounds());
  view()->addSubview(tableView_);
  registerOutlet("tableView", tableView_);
  setTitle(KABundle::getInstance().bugSquashString("kanalytics.feedback.navbar.title.systemlogs"));
  tableView_->registerCell(kCellIdentifier, [] { return std::make_shared<platform::ui::TableViewCell>(); });
  tableView_->setEstimatedRowHeight(44);
  tableView_->setRowHeight(platform::ui::TableView::kAutomaticDimension);
  tableView_->setSeparatorColor(platform::ui::Color::clear());
  // Needs both the themes and the table, so it comes after takeThemes and the table's creation.
  applyStyles();
  // Filled before the data source is attached, so the table's first row count matches the names.
  logInfo_ = getFilesList();
  tableView_->setDataSource(sharedAs<KASystemLogListViewController>());
  tableView_->setDelegate(sharedAs<KASystemLogListViewController>());
  tableView_->reloadData();
}

int KASystemLogListViewController::numberOfRows(platform::ui::TableView&, int) {
  return static_cast<int>(logInfo_.size());
}

std::shared_ptr<platform::ui::TableViewCell> KASystemLogListViewController::cellForRow(
    platform::ui::TableView& table, const platform::ui::IndexPath& indexPath) {
  auto cell = table.dequeueReusableCell(kCellIdentifier);
  const auto label = cell->textLabel();
  label->setText(logInfo_.at(static_cast<std::size_t>(indexPath.row)));
  label->setLineBreakMode(platform::ui::LineBreakMode::byTruncatingMiddle);
  const auto& theme = style_.feedbackTheme();
  // The answer has two levels: the theme may give none, or may give an empty colour. Only a real
  // colour is applied; otherwise the label's own stays.
  if (const auto colour = theme->systemLogTextColor(); colour && *colour) label->setTextColor(**colour);
  // Unlike the screen's background, a cell has no fallback to the form's colour.
  if (const auto background = theme->systemLogViewBGColor()) cell->setBackgroundColor(*background);
  return cell;
}

void KASystemLogListViewController::traitCollectionDidChange(const platform::ui::TraitCollection& previous) {
  if (!style_.appearanceChanged(previous, traitCollection())) return;
  applyStyles();
  // Cells take their colours in cellForRow, so they need a reload to show the new ones.
  tableView_->reloadData();
}

void KASystemLogListViewController::applyStyles() {
  style_.applyNavigationStyle(*this);
  if (const auto background = style_.logBackground()) {
    view()->setBackgroundColor(*background);
    tableView_->setBackgroundColor(*background);
  }
}

void KASystemLogListViewController::didSelectRow(platform::ui::TableView& table,
                                                 const platform::ui::IndexPath& indexPath) {
  table.deselectRow(indexPath, false);
  auto viewer = std::make_shared<KASystemLogsViewController>();
  const auto name = logInfo_.at(static_cast<std::size_t>(indexPath.row));
  viewer->setFileName(name);
  // A weak reference lets the list go away during a slow read; the viewer is then not pushed. The
  // viewer itself is held strongly, as nothing else owns it yet.
  std::weak_ptr<KASystemLogListViewController> weak = sharedAs<KASystemLogListViewController>();
  // Path, encoding and name are copied so that the background work does not touch this object's
  // fields.
  const auto path = logsDirPath_;
  const auto encoding = logEncoding_;
  platform::DispatchQueue::global()->async([weak, viewer, path, encoding, name] {
    auto text = logFileText(path, name, encoding);
    platform::DispatchQueue::main()->async([weak, viewer, text = std::move(text)]() mutable {
      // The text has to be in place before the push, since the viewer splits it when it first
      // appears.
      viewer->setLogText(std::move(text));
      const auto list = weak.lock();
      if (const auto navigation = list ? list->navigationController() : nullptr)
        navigation->pushViewController(viewer, true);
    });
  });
}

}  // namespace kanalytics
