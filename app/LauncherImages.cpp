/*
 * Fetches a picture for a view and sets it there; the two entry points share one path and differ
 * only in what happens when no picture comes.
 */
#include "app/LauncherImages.h"

#include "app/PVUIUtil.h"
#include "platform/ui/ImageView.h"

namespace keyvant {
namespace {

void fetchLauncherImage(const std::string& url, const std::shared_ptr<platform::ui::ImageView>& into, bool hideWithout) {
  if (!into) return;
  // Held weakly, so the callback does not keep the view alive and does nothing once the view is
  // gone.
  const std::weak_ptr<platform::ui::ImageView> view = into;
  PVUIUtil::shared()->fetchImageWithURL(url, into, [view, hideWithout](std::shared_ptr<const platform::ui::Image> image) {
    const auto target = view.lock();
    if (!target) return;
    if (image) return target->setImage(std::move(image));
    if (hideWithout) target->setHidden(true);
  });
}

}  // namespace

void LauncherImages::load(const std::string& url, const std::shared_ptr<platform::ui::ImageView>& into) {
  fetchLauncherImage(url, into, false);
}

void LauncherImages::loadOrHide(const std::string& url, const std::shared_ptr<platform::ui::ImageView>& into) {
  fetchLauncherImage(url, into, true);
}

}  // namespace keyvant
