# MFA set-up: the passwordless prompt, the set-up screen and the preferred-mode chooser.
target_sources(keyvant_core PRIVATE
  MFAModeImages.cpp
  PVEditMFAViewController.cpp
  PVPWPrefController.cpp
  PVSelectModeTableViewCell.cpp
  PVSelectModeViewController.cpp
)
