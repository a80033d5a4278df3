#pragma once

#include <memory>

#include "platform/ui/CollectionViewCell.h"

namespace platform::ui {
class Label;
}

namespace keyvant {

// A titled cell of the home scene; the home screen's code does not use it.
class AuthHomeCollectionCell : public platform::ui::CollectionViewCell {
 public:
  std::weak_ptr<platform::ui::Label> labelTitle;
};

}  // namespace keyvant
