/*
 * Builds the attachment row in code, fills it from a record and opens the file on a tap.
 * registerNib supplies the factory that creates the views and wires the cell's weak pointers;
 * awakeFromNib then adds the tap, and setAttachmentDetails stores the record that attachmentTapped
 * later needs. The owner must also set serviceName, since it decides which address is built.
 */
#include "search_ui/Callouts/AttachmentCell.h"

#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Callouts/AttachmentData.h"
#include "search_ui/Callouts/KSDocumentWebViewController.h"
#include "search_ui/KeloSearchKit.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
using Services = searchclient::KSClientServiceNameConstants;

// The icon row is centred from these: its top is (60 - 30) / 2 = 15 and its width 375 - 2 * 15 =
// 345.
constexpr double kRowWidth = 375;
constexpr double kRowHeight = 60;
constexpr double kIconSide = 30;
constexpr double kInset = 15;

}  // namespace

void AttachmentCell::registerNib() {
  ui::NibRegistry::shared().registerNib(kNibName, [](const std::shared_ptr<ui::Responder>&) {
    auto cell = std::make_shared<AttachmentCell>(ui::TableViewCellStyle::standard, kNibName);
    cell->setFrame(ui::Rect(0, 0, kRowWidth, kRowHeight));
    auto stack = std::make_shared<ui::StackView>(
        ui::Rect(kInset, (kRowHeight - kIconSide) / 2, kRowWidth - 2 * kInset, kIconSide));
    stack->setAxis(ui::View::Axis::horizontal);
    auto icon = std::make_shared<ui::ImageView>(ui::Rect(0, 0, kIconSide, kIconSide));
    auto texts = std::make_shared<ui::StackView>();
    texts->setAxis(ui::View::Axis::vertical);
    auto name = KSLabel::make<KSTitleLabel>();
    auto size = KSLabel::make<KSSubtitleLabel>();
    texts->addArrangedSubview(name);
    texts->addArrangedSubview(size);
    auto download = std::make_shared<ui::ImageView>(ui::Rect(0, 0, kIconSide, kIconSide));
    for (const auto& view : std::vector<std::shared_ptr<ui::View>>{icon, texts, download}) {
      stack->addArrangedSubview(view);
    }
    // The view tree takes ownership here. The cell's own fields are weak, so without this the
    // views would be gone once the factory returns.
    cell->contentView()->addSubview(stack);
    cell->cellStackView = stack;
    cell->attachmentImageView = icon;
    cell->downloadIconImageView = download;
    cell->attachmentName = name;
    cell->attachmentSize = size;
    return std::vector<std::shared_ptr<ui::View>>{cell};
  });
}

void AttachmentCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  if (const auto download = downloadIconImageView.lock()) download->setHidden(true);
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  // The target comes from the cell's shared pointer, which does not exist yet in a constructor, so
  // the tap is wired here.
  tap->addTarget(sharedAs<AttachmentCell>(), &AttachmentCell::attachmentTapped);
  addGestureRecognizer(tap);
}

void AttachmentCell::setAttachmentDetails(std::shared_ptr<AttachmentData> details) {
  attachmentDetails_ = std::move(details);
  // Without a record the old icon and texts stay visible, but the stored pointer is already null,
  // so a tap on the row does nothing.
  if (!attachmentDetails_) return;
  if (const auto icon = attachmentImageView.lock()) {
    icon->setImage(ui::Image::named(attachmentDetails_->imageName(), KeloSearchKit::frameworkBundle()));
  }
  if (const auto name = attachmentName.lock()) name->setText(attachmentDetails_->name);
  if (const auto size = attachmentSize.lock()) size->setText(attachmentDetails_->size());
  // Copied into the cell because the tap builds its address from this field, not from the record.
  attURLParameters = attachmentDetails_->attURLParameters;
}

void AttachmentCell::attachmentTapped() {
  if (!attachmentDetails_ || !serviceName) return;
  std::optional<std::string> address;
  if (*serviceName == Services::Quillo) {
    address = searchclient::AttachmentURLUtil::getMailAttachmentURL(attURLParameters);
  } else if (*serviceName == Services::Tribo) {
    address = searchclient::AttachmentURLUtil::getTriboAttachmentURL(attURLParameters);
  } else {
    return;
  }
  auto preview = std::make_shared<KSDocumentWebViewController>();
  preview->previewURL = std::move(address);
  // A cell has no navigation of its own to push on, so the preview goes through the host's screen,
  // which may be absent.
  const auto host = KeloSearchKit::sharedInstance()->appViewController();
  const auto navigation = host ? host->navigationController() : nullptr;
  if (navigation) navigation->pushViewController(preview, true);
}

}  // namespace searchkit
