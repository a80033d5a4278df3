#pragma once

#include <memory>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Label.h"

namespace searchkit {

// One tab of the strip: its title label; the strip's owner fills it.
class TabBarCollectionViewCell : public platform::ui::CollectionViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "TabBarCollectionViewCell";

  TabBarCollectionViewCell();

  void awakeFromNib() override;

  std::shared_ptr<platform::ui::Label> label = std::make_shared<platform::ui::Label>();
};

}  // namespace searchkit
