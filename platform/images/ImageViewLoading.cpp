#include "platform/images/ImageViewLoading.h"

#include <atomic>

#include "platform/ui/ImageView.h"

namespace platform::images {
namespace {

std::uint64_t nextLoadMark() {
  static std::atomic<std::uint64_t> mark{0};
  return ++mark;
}

}  // namespace

void setImage(const std::shared_ptr<ui::ImageView>& view, const URL& url, std::shared_ptr<const ui::Image> placeholder,
              ImageLoadAdjustments adjustments, ImageManager::Completion completion) {
  if (!view) return;
  const auto mark = nextLoadMark();
  view->setImageLoadMark(mark);
  view->setImage(std::move(placeholder));
  ImageManager::shared().loadImage(
      url, {}, std::move(adjustments),
      [weakView = std::weak_ptr<ui::ImageView>(view), mark, completion = std::move(completion)](
          std::shared_ptr<const ui::Image> image, std::optional<Error> error) {
        const auto view = weakView.lock();
        if (view && image && view->imageLoadMark() == mark) view->setImage(image);
        if (completion) completion(std::move(image), std::move(error));
      });
}

}  // namespace platform::images
