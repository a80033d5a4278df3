#include "app/AnalyticsFacade.h"

#include "platform/foundation/Guarded.h"

namespace keyvant {
namespace {

platform::Guarded<std::shared_ptr<AnalyticsFacade>>& installed() {
  static platform::Guarded<std::shared_ptr<AnalyticsFacade>> facade;
  return facade;
}

}  // namespace

std::shared_ptr<AnalyticsFacade> AnalyticsFacade::shared() {
  return installed().with([](std::shared_ptr<AnalyticsFacade>& facade) {
    if (!facade) facade = std::make_shared<AnalyticsFacade>();
    return facade;
  });
}

void AnalyticsFacade::setShared(std::shared_ptr<AnalyticsFacade> facade) { installed().set(std::move(facade)); }

}  // namespace keyvant
