#pragma once

#include <any>
#include <memory>
#include <utility>

#include "platform/ui/View.h"

namespace keyvant {

// The base of views whose content is designed in a nib of their own, named after the concrete
// class ("PVNextButtonView"). Make them with `make`, which loads the content once the view exists.
class PVCustomView : public platform::ui::View {
 public:
  template <class T, class... Arguments>
  static std::shared_ptr<T> make(Arguments&&... arguments) {
    auto view = std::make_shared<T>(std::forward<Arguments>(arguments)...);
    view->xibSetup();
    return view;
  }

  using platform::ui::View::View;

  // The nib's first view, filling this one; none when the nib is missing or empty.
  std::shared_ptr<platform::ui::View> contentView;
  // Carried for subclasses and owners.
  std::any data;

  // Adds the nib's content view, sized to follow this view.
  virtual void xibSetup();
  virtual std::shared_ptr<platform::ui::View> loadViewFromNib();

  void layoutSubviews() override;
};

}  // namespace keyvant
