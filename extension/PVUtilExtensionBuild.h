#pragma once

#include "app/PVUtilBuild.h"

namespace keyvant {

// The extension's build of the utility: it has no window and shows nothing but the notification,
// so the single-sign-on framework is always set up without a window, only the account scopes are
// asked for, and a dead session is cleaned up without a word.
class PVUtilExtensionBuild final : public PVUtilBuild {
 public:
  void startPassgate(const PVConfiguration& config, const std::vector<std::string>& scopes) override;
  std::vector<std::string> additionalScopes(const PVConfiguration& config) const override;
  void enhanceScopes() override;
  void sessionExpired(const std::optional<std::string>& alsoRemoved) override;
};

}  // namespace keyvant
