target_sources(keyvant_account_core PRIVATE
  PVConfiguration.cpp
  PVEnvironment.cpp
  PVMFAVerifyNotification.cpp
  PVNotificationType.cpp
  UIDeviceExtension.cpp
  UtilityState.cpp
  MultiUserUtil/AccountKeychainItems.cpp
  MultiUserUtil/LaunchSyncReply.cpp
  MultiUserUtil/MFAModes.cpp
  MultiUserUtil/MFAPolicy.cpp
  MultiUserUtil/NotificationType.cpp
  MultiUserUtil/PasswordPolicy.cpp
  MultiUserUtil/PVApps.cpp
  MultiUserUtil/PVAuthenticatorSecret.cpp
  MultiUserUtil/PVDevice.cpp
  MultiUserUtil/PVProfile.cpp
  MultiUserUtil/PVUser.cpp
  MultiUserUtil/PVUserHandler.cpp
  MultiUserUtil/UserNotifications.cpp
  Utils/IncomingJSON.cpp
  Utils/KVKeyChainWrapper.cpp
  Utils/Localized.cpp
  Utils/StoredRecordDecoder.cpp
  Utils/StoredRecordEncoder.cpp
  Utils/TextComponents.cpp
)
target_link_libraries(keyvant_account_core PRIVATE platform_auth)
