# Signing accounts out, the sign-out card that turns MFA off first, and the account chooser.
target_sources(keyvant_core PRIVATE
  PVAccountChooserScene.cpp
  PVAccountChooserTableViewCell.cpp
  PVAccountChooserViewController.cpp
  PVAccountHandler.cpp
  PVLogoutPopUpController.cpp
  PVLogoutPopUpNib.cpp
  PVSwitch.cpp
)
