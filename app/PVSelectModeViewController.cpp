/*
 * Builds the mode sheet in code and keeps its table in step with one value, the selected index
 * path. loadView stacks a close button, the table and a save button; viewDidLoad then fills the
 * row data and selects the row of the current user's preference. The table asks back for heights
 * and cells, and both answers depend on that selection. A tap on a row moves the tick and stores
 * the new path, which opens the row. Saving passes the row number to the delegate and leaves the
 * rest to it.
 */
#include "app/PVSelectModeViewController.h"

#include "app/MFAModeImages.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVPreferredOptionsDelegate.h"
#include "app/PVSelectModeTableViewCell.h"
#include "app/UIDeviceExtension.h"
#include "app/UIViewExtension.h"
#include "app/Utils/Localized.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/AnimationView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

// Has to agree with the modes and animation names filled in for the sheet, since numberOfRows
// answers with this constant and not with the size of either list.
constexpr int kModeRowCount = 3;
constexpr double kModeSheetCornerRadius = 20;
constexpr double kSheetButtonHeight = 50;
constexpr double kSheetMargin = 20;
// 280 + 2 * 78 + 2 * 50 + 3 * 20 = 596. In loadView the close button spans 10 to 60, the table 70
// to 506 and the save button 526 to 576, which leaves a margin of 20 at the bottom.
constexpr double kSheetContentHeight =
    PVSelectModeViewController::kOpenRowHeight + 2 * PVSelectModeViewController::kClosedRowHeight + 2 * kSheetButtonHeight +
    3 * kSheetMargin;

// The animation of each mode with this phone's biometry, in row order.
std::vector<std::string> animationNames(bool passwordless) {
  const std::string prefix = passwordless ? "pwl_" : "pw_";
  // bioType is compared with the localized text, so both must come from the same language. Any
  // answer other than the Face ID text takes the "touchid" names.
  const std::string biometry = UIDeviceExtension::bioType() == Localized::string("PV_biotype_faceid") ? "faceid" : "touchid";
  // Passwordless with Face ID gives "pwl_faceid", "pwl_scanqr_faceid" and "pwl_totp_faceid". The
  // order must match `modes`, because cellForRow uses one index for both lists.
  return {prefix + biometry, prefix + "scanqr_" + biometry, prefix + "totp_" + biometry};
}

}  // namespace

// The path is stored before the update pair because heightForRow reads it while the table lays
// itself out. Ticks are not touched here; cellForRow and didSelectRow set them. Before loadView
// there is no table, and the path is merely kept.
void PVSelectModeViewController::setSelectedIndexPath(std::optional<ui::IndexPath> indexPath) {
  selectedIndexPath_ = indexPath;
  const auto table = tableModes.lock();
  if (!table) return;
  table->beginUpdates();
  table->endUpdates();
}

void PVSelectModeViewController::loadView() {
  ui::ViewController::loadView();
  const auto root = view();
  const double width = root->bounds().width();
  auto content = std::make_shared<ui::View>(ui::Rect{0, 0, width, kSheetContentHeight});
  auto close = std::make_shared<ui::Button>(ui::Rect{kSheetMargin, kSheetMargin / 2, width - 2 * kSheetMargin, kSheetButtonHeight});
  close->setTitle(Localized::string("Common_close"));
  close->addTarget(sharedAs<PVSelectModeViewController>(), &PVSelectModeViewController::tapToDismiss,
                   ui::ControlEvent::touchUpInside);
  // Room for one open and two closed rows, 280 + 2 * 78 = 436, so with a row selected all three
  // fit without scrolling.
  const double tableHeight = kOpenRowHeight + 2 * kClosedRowHeight;
  auto table = std::make_shared<ui::TableView>(ui::Rect{0, kSheetButtonHeight + kSheetMargin, width, tableHeight});
  table->registerCell(PVSelectModeTableViewCell::kReuseIdentifier,
                      [] { return std::make_shared<PVSelectModeTableViewCell>(); });
  table->setDataSource(sharedAs<PVSelectModeViewController>());
  table->setDelegate(sharedAs<PVSelectModeViewController>());
  auto save = std::make_shared<ui::Button>(
      ui::Rect{kSheetMargin, kSheetButtonHeight + 2 * kSheetMargin + tableHeight, width - 2 * kSheetMargin, kSheetButtonHeight});
  save->setTitle("Done");
  save->addTarget(sharedAs<PVSelectModeViewController>(), &PVSelectModeViewController::savePreferredMode,
                  ui::ControlEvent::touchUpInside);
  content->addSubview(close);
  content->addSubview(table);
  content->addSubview(save);
  root->addSubview(content);
  registerOutlet("viewTableContent", content);
  registerOutlet("tableModes", table);
  // The outlets are weak and the local pointers end with this method, so the views must already
  // hang in the view tree by now.
  viewTableContent = content;
  tableModes = table;
}

void PVSelectModeViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  modes = {MFAModes::Push, MFAModes::ScanQR, MFAModes::TOTP};
  // Before the selection, which has the table lay out its rows.
  animationStrings = animationNames(isPasswordless);
  const auto current = PVUserHandler::shared()->getCurrentUser();
  // The preference's raw value serves directly as the row number, so the order of `modes` has to
  // follow the raw values. Without a current user the first row, Push, is selected.
  const int row = current ? static_cast<int>(rawValue(current->preference())) : 0;
  setSelectedIndexPath(ui::IndexPath{0, row});
}

void PVSelectModeViewController::viewDidAppear(bool animated) {
  ui::ViewController::viewDidAppear(animated);
  // The rounding runs in a later turn of the main queue. The sheet is held weakly, so one that is
  // gone by then is skipped and not kept alive.
  platform::DispatchQueue::main()->async([weak = std::weak_ptr(sharedAs<PVSelectModeViewController>())] {
    const auto sheet = weak.lock();
    if (!sheet) return;
    if (const auto content = sheet->viewTableContent.lock())
      UIViewExtension::roundCorners(*content, RectCorner::topRight, kModeSheetCornerRadius);
    if (const auto table = sheet->tableModes.lock())
      UIViewExtension::roundCorners(*table, RectCorner::topRight, kModeSheetCornerRadius);
  });
}

double PVSelectModeViewController::contentViewHeight() {
  // Gives 0 until loadView has made the content view, and 596 after it as long as nothing resizes
  // that view.
  const auto content = viewTableContent.lock();
  return content ? content->bounds().height() : 0;
}

void PVSelectModeViewController::tapToDismiss() { dismiss(true); }

int PVSelectModeViewController::numberOfRows(ui::TableView&, int) { return kModeRowCount; }

double PVSelectModeViewController::heightForRow(ui::TableView&, const ui::IndexPath& indexPath) {
  // With row 1 selected the heights are 78, 280 and 78; with no selection each row is 78 high.
  // Only the row number is compared, as the table is used with a single section.
  return selectedIndexPath_ && selectedIndexPath_->row == indexPath.row ? kOpenRowHeight : kClosedRowHeight;
}

std::shared_ptr<ui::TableViewCell> PVSelectModeViewController::cellForRow(ui::TableView& tableView,
                                                                          const ui::IndexPath& indexPath) {
  auto dequeued = tableView.dequeueReusableCell(PVSelectModeTableViewCell::kReuseIdentifier, indexPath);
  const auto cell = std::dynamic_pointer_cast<PVSelectModeTableViewCell>(dequeued);
  const auto index = static_cast<std::size_t>(indexPath.row);
  // The sign is tested on the original int because a negative row turns into a huge std::size_t.
  // Checking both lists also covers a request that comes before viewDidLoad has filled them; it
  // gets a plain cell.
  if (!cell || indexPath.row < 0 || index >= modes.size() || index >= animationStrings.size()) {
    return std::make_shared<ui::TableViewCell>();
  }
  const auto mode = modes[index];
  // The first selection is made in viewDidLoad without touching a tick, so its row gets the tick
  // here, when its cell is made.
  if (const auto tick = cell->imageTick.lock(); tick && selectedIndexPath_ == indexPath) {
    tick->setHidden(false);
    cell->contentView()->bringSubviewToFront(tick);
  }
  if (const auto title = cell->viewTitle.lock()) title->setText(keyvant::title(mode));
  if (const auto image = cell->viewImage.lock()) {
    image->setImage(ui::Image::named(setupImageName(mode)));
    cell->contentView()->bringSubviewToFront(image);
  }
  // The loop below walks a copy of the subviews, since removing a view changes the holder's own
  // list.
  if (const auto holder = cell->viewAnimation.lock()) {
    // A reused cell still holds the animation of its last row.
    for (const auto& old : std::vector(holder->subviews())) old->removeFromSuperview();
    auto animation = std::make_shared<ui::AnimationView>(animationStrings[index]);
    animation->setFrame(holder->bounds());
    animation->setContentMode(ui::ContentMode::scaleToFill);
    animation->setLoopMode(ui::AnimationLoopMode::loop);
    holder->addSubview(animation);
    animation->play();
  }
  return cell;
}

void PVSelectModeViewController::didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  // The old tick must go before setSelectedIndexPath overwrites the path that leads to it. Tapping
  // the selected row again hides its tick and shows it once more, so it stays ticked. A row that
  // has no cell at the moment is passed over.
  if (selectedIndexPath_) {
    const auto previous = std::dynamic_pointer_cast<PVSelectModeTableViewCell>(tableView.cellForRow(*selectedIndexPath_));
    if (const auto tick = previous ? previous->imageTick.lock() : nullptr) tick->setHidden(true);
  }
  const auto chosen = std::dynamic_pointer_cast<PVSelectModeTableViewCell>(tableView.cellForRow(indexPath));
  if (const auto tick = chosen ? chosen->imageTick.lock() : nullptr) tick->setHidden(false);
  setSelectedIndexPath(indexPath);
}

void PVSelectModeViewController::savePreferredMode() {
  const auto listener = delegate.lock();
  // Without a delegate nothing happens and the sheet stays open. With one, -1 stands for no
  // selected row, so the delegate has to expect a number that is not a valid index.
  if (!listener) return;
  listener->didSelectOptions(sharedAs<PVSelectModeViewController>(),
                                     selectedIndexPath_ ? selectedIndexPath_->row : -1);
}

}  // namespace keyvant
