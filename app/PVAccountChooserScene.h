#pragma once

#include <memory>

namespace keyvant {

class PVAccountChooserViewController;

// The account chooser's scene layout, built in code: a dimmed full-screen root with the card at
// the bottom holding the header (title, manage, back, add and close buttons), the account table
// with its "PVAccountChooserTableViewCell" prototype and the sign-in-with-another-account area;
// outlets and actions wired to the chooser.
class PVAccountChooserScene {
 public:
  static void loadViews(const std::shared_ptr<PVAccountChooserViewController>& chooser);
};

}  // namespace keyvant
