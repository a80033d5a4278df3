#include "app/PVCustomView.h"

#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

#include "platform/ui/Nib.h"

namespace keyvant {
namespace {

// The class's own name, without its namespaces.
std::string classNameOf(const PVCustomView& view) {
  const char* mangled = typeid(view).name();
  int status = 0;
  char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && readable ? readable : mangled;
  std::free(readable);
  const auto lastSeparator = name.rfind("::");
  return lastSeparator == std::string::npos ? name : name.substr(lastSeparator + 2);
}

}  // namespace

void PVCustomView::xibSetup() {
  contentView = loadViewFromNib();
  if (!contentView) return;
  contentView->setFrame(bounds());
  addSubview(contentView);
}

void PVCustomView::layoutSubviews() {
  View::layoutSubviews();
  // Flexible width and height: the content follows this view's size.
  if (contentView) contentView->setFrame(bounds());
}

std::shared_ptr<platform::ui::View> PVCustomView::loadViewFromNib() {
  const auto nib = platform::ui::Nib::named(classNameOf(*this));
  if (!nib) return nullptr;
  const auto views = nib->instantiate(sharedAs<PVCustomView>());
  return views.empty() ? nullptr : views.front();
}

}  // namespace keyvant
