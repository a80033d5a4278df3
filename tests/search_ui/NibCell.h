#pragma once

#include <memory>

#include "platform/ui/Nib.h"

namespace searchkittest {

// The first view of the kit's nib of that name as a `Cell`; none without the nib or for another
// class.
template <class Cell>
std::shared_ptr<Cell> fromNib(const char* name) {
  const auto nib = platform::ui::Nib::named(name);
  if (!nib) return nullptr;
  const auto views = nib->instantiate();
  return views.empty() ? nullptr : std::dynamic_pointer_cast<Cell>(views.front());
}

}  // namespace searchkittest
