# Sessions, devices, recovery and activity: session records and their fetch, and the screens over
# the account's sessions, devices, recovery number and alerts.
target_sources(keyvant_core PRIVATE
  PVSession.cpp
  PVSessionAPIHandler.cpp
  SessionCategory.cpp
  PVActivityCell.cpp
  PVNewSigninTableViewCell.cpp
  PVChangePasswordTableViewCell.cpp
  PVBasicTableViewCell.cpp
  PVNotificationsViewController.cpp
  PVRecoveryViewController.cpp
  PVBackupPhoneViewController.cpp
  PVOTPField.cpp
  PVBackupOTPViewController.cpp
  PVDeviceCell.cpp
  PVDevicesViewController.cpp
  PVSelectPrimaryViewController.cpp
  DismissAnimator.cpp
  EdgeSwipeDismissal.cpp
  PVSessionCollectionViewCell.cpp
  PVSessionsMapController.cpp
  SessionSignOut.cpp
  PVSessionTableCell.cpp
  PVSessionListViewController.cpp
)
target_link_libraries(keyvant_core PUBLIC platform_maps platform_phonenumbers)
