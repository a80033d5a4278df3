/*
 * Resolves a nib name against the shared registry and builds its views by running the registered
 * factory. A Nib holds just the resolved name, so the factory is looked up again at each
 * instantiate, which returns no views if it has gone.
 */
#include "platform/ui/Nib.h"

#include "platform/ui/Application.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/View.h"

namespace platform::ui {
namespace {

constexpr const char* kPadSuffix = "~ipad";

void awakeTree(View& view) {
  view.awakeFromNib();
  // Copied after the parent has woken, so subviews it adds are woken too and later changes can't
  // upset the loop.
  auto subviews = view.subviews();
  for (const auto& subview : subviews) awakeTree(*subview);
}

}  // namespace

std::optional<Nib> Nib::named(const std::string& name) {
  const auto& registry = NibRegistry::shared();
  if (Application::shared().traitCollection().userInterfaceIdiom == UserInterfaceIdiom::pad &&
      registry.factory(name + kPadSuffix)) {
    return Nib(name + kPadSuffix);
  }
  if (!registry.factory(name)) return std::nullopt;
  return Nib(name);
}

std::vector<std::shared_ptr<View>> Nib::instantiate(const std::shared_ptr<Responder>& owner) const {
  auto factory = NibRegistry::shared().factory(name_);
  if (!factory || !*factory) return {};
  auto views = (*factory)(owner);
  // awakeTree dereferences each view, so nulls must go first.
  std::erase(views, nullptr);
  for (const auto& view : views) awakeTree(*view);
  return views;
}

}  // namespace platform::ui
