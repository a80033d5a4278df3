/*
 * Ties image loads to views by number. Each load or cancellation writes a fresh mark into the
 * view, and a finished load sets its image only if the view still carries the mark it started
 * with. If a cell starts load 5 and is reused for load 6, the image of 5 is dropped, though its
 * completion still runs.
 */
#include "platform/images/ImageViewLoading.h"

#include <atomic>

#include "platform/ui/ImageView.h"

namespace platform::images {
namespace {

std::uint64_t nextLoadMark() {
  // One counter serves all views, so no two loads share a mark.
  static std::atomic<std::uint64_t> mark{0};
  return ++mark;
}

void startLoad(const std::shared_ptr<ui::ImageView>& view, std::uint64_t mark, const URL& url,
               std::shared_ptr<const ui::Image> placeholder, ImageLoadAdjustments adjustments,
               ImageManager::Completion completion) {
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

}  // namespace

void setImage(const std::shared_ptr<ui::ImageView>& view, const URL& url, std::shared_ptr<const ui::Image> placeholder,
              ImageLoadAdjustments adjustments, ImageManager::Completion completion) {
  if (!view) return;
  startLoad(view, prepareImageLoad(*view), url, std::move(placeholder), std::move(adjustments), std::move(completion));
}

std::uint64_t prepareImageLoad(ui::ImageView& view) {
  const auto mark = nextLoadMark();
  view.setImageLoadMark(mark);
  return mark;
}

void setImageIfStillPrepared(const std::shared_ptr<ui::ImageView>& view, std::uint64_t mark, const URL& url,
                             std::shared_ptr<const ui::Image> placeholder, ImageLoadAdjustments adjustments,
                             ImageManager::Completion completion) {
  // Checked before the placeholder is set, so an outdated load leaves the view untouched.
  if (!view || view->imageLoadMark() != mark) return;
  startLoad(view, mark, url, std::move(placeholder), std::move(adjustments), std::move(completion));
}

// The new mark is given to no load, so none can match it.
void cancelImageLoad(ui::ImageView& view) { prepareImageLoad(view); }

}  // namespace platform::images
