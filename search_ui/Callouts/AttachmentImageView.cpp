#include "search_ui/Callouts/AttachmentImageView.h"

#include "platform/ui/Image.h"
#include "platform/ui/Layer.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/ImageExtensions.h"

namespace searchkit {

namespace ui = platform::ui;

AttachmentImageView::AttachmentImageView() { configureImageView(); }

AttachmentImageView::AttachmentImageView(ui::Rect frame) : ImageView(frame) { configureImageView(); }

void AttachmentImageView::configureImageView() {
  const auto clip = ui::Image::named(kImageName, KeloSearchKit::frameworkBundle());
  layer().drawsAsynchronously = true;
  setFrame(ui::Rect(-kPadding, 0, 22, 22));
  layer().cornerRadius = frame().width() / 2;
  // Clipping is switched on and then off again through the layer, the same switch: the disc
  // comes from the corner radius of the background alone.
  setClipsToBounds(false);
  layer().masksToBounds = false;
  setContentMode(ui::ContentMode::scaleAspectFill);
  const auto theme = ThemeService::sharedInstance().theme();
  setBackgroundColor(theme->viewBackGroundColor());
  if (!clip) return;
  const auto padded = drawOnLargerCanvas(*clip, {2 * kPadding, 2 * kPadding}, {kPadding, kPadding});
  setImage(
      scaleImageToSize(*padded, frame().size)->withRenderingMode(ui::ImageRenderingMode::alwaysTemplate));
  setTintColor(theme->searchKitThemeColor());
}

}  // namespace searchkit
