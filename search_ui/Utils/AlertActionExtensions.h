#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/AlertAction.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace searchkit {

// Decorates an action sheet's row: the kit bundle's image named `imageName` (a name the bundle
// lacks leaves the row without image), else `image`; the image tinted `imageColor`, the title
// left-aligned whatever `alignment` says, in `textColor`.
void configure(platform::ui::AlertAction& action, const std::optional<std::string>& imageName,
               const std::shared_ptr<const platform::ui::Image>& image, const platform::ui::Color& imageColor,
               platform::ui::TextAlignment alignment, const platform::ui::Color& textColor);

}  // namespace searchkit
