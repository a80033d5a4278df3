target_sources(keyvant_core PRIVATE
  AccountCleanup.cpp
  AccountsClientSupport.cpp
  AccountsServerReply.cpp
  DeviceKeyPair.cpp
  GeographicLists.cpp
  NSObjectExtension.cpp
  PVAPIMethods.cpp
  PVNetworkManager.cpp
  PVNetworkParams.cpp
  PVSearchUtil.cpp
  PVUIUtil.cpp
  PVUserPrefAPIHandler.cpp
  PVUtil.cpp
  PVUtilAppBuild.cpp
  ProfilePhotoTransfer.cpp
  UIViewControllerExtension.cpp
  UIWindowExtension.cpp
  URLExtension.cpp
  Utils/KeyPairViewController.cpp
  Utils/UTF8Text.cpp
)
target_link_libraries(keyvant_core PUBLIC platform_passgate platform_ui PRIVATE nlohmann_json::nlohmann_json)
