#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Size.h"

namespace searchkit {

// The kit bundle's images prefix-1.png to prefix-total.png in order; a missing one is skipped.
std::vector<std::shared_ptr<const platform::ui::Image>> createImageArray(int total,
                                                                         const std::string& imagePrefix);
// The image stretched over a new bitmap of `size` at the screen's scale.
std::shared_ptr<const platform::ui::Image> scaleImageToSize(const platform::ui::Image& image,
                                                            platform::ui::Size size);
// The image scaled to cover a new bitmap of `size` at the screen's scale, centred, its overflow
// cut off.
std::shared_ptr<const platform::ui::Image> scaleImageToAspectFill(const platform::ui::Image& image,
                                                                  platform::ui::Size size);
// The image at its own size and scale on a transparent canvas `extra` larger, its corner at `at`.
std::shared_ptr<const platform::ui::Image> drawOnLargerCanvas(const platform::ui::Image& image,
                                                              platform::ui::Size extra,
                                                              platform::ui::Point at);
// The image the platform draws for the system item; none for an item shown as a title.
std::shared_ptr<const platform::ui::Image> imageFromSystemItem(platform::ui::BarButtonSystemItem systemItem);

}  // namespace searchkit
