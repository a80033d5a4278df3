# The settings tab: its home, the app lock, security policy, privacy and consent, recovery,
# backup codes, photo, password, guest settings and the analytics SDK's themes.
target_sources(keyvant_core PRIVATE
  PVAnalyticsThemes.cpp
  PVPrivacyViewController.cpp
  PVSettingsTableViewCell.cpp
  PVPersonaliseViewController.cpp
  PVGuestSettingsViewController.cpp
  PVChangePasswordViewController.cpp
  PVSecurityPolicyViewController.cpp
  PVBackupCodesTableViewCell.cpp
  PVBackupCodeViewController.cpp
  PVSettingsRecoveryController.cpp
  PVSettingsRecoveryCell.cpp
)
