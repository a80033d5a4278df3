target_sources(keyvant_account_core PRIVATE
  AccountCleanup.cpp
  AccountsClientSupport.cpp
  AccountsServerReply.cpp
  ChangesUnderWay.cpp
  DeviceKeyPair.cpp
  GeographicLists.cpp
  LeavingAccount.cpp
  NSObjectExtension.cpp
  PVAPIMethods.cpp
  PVNetworkManager.cpp
  PVNetworkParams.cpp
  PVUserPrefAPIHandler.cpp
  PVUtil.cpp
  DataCentreAddress.cpp
  ProfilePhotoTransfer.cpp
  ReplyMember.cpp
  SignOutHandOver.cpp
  URLExtension.cpp
  Utils/KeyPairViewController.cpp
  Utils/UTF8Text.cpp
)
# The owner check and the approval client, which the extension's screen calls too.
target_sources(keyvant_account_core PRIVATE
  PVBiometricAuthenticator.cpp
  PVMFAPrefAPIHandler.cpp
  SignInNotifications.cpp
)
target_sources(keyvant_account_core PRIVATE AccountCoreState.cpp)
target_link_libraries(keyvant_account_core PUBLIC platform_passgate platform_ui platform_auth
                      PRIVATE platform_notifications extension_rfid nlohmann_json::nlohmann_json)
