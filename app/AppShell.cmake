# The app shell: start-up, routing of links, quick actions and pushes, the root switcher and the
# app's storyboards, with the neighbouring screens and services they open.
target_sources(keyvant_core PRIVATE
  AnalyticsFacade.cpp
  AppDelegate.cpp
  AppInstallation.cpp
  AppProcessState.cpp
  AppStoryboards.cpp
  DeviceDetails.cpp
  FrontRoad.cpp
  KAnalyticsExtension.cpp
  PVBiometricViewController.cpp
  PVDeviceAPIHandler.cpp
  PVSecondaryConfigurationController.cpp
  PVUIUtil.cpp
  PVUtilAppBuild.cpp
  RequestScreens.cpp
  RoutingQuery.cpp
  UIStoryboardExtension.cpp
  UIViewControllerExtension.cpp
  UIWindowExtension.cpp
  ViewController.cpp
)
target_link_libraries(keyvant_core PUBLIC platform_ui PRIVATE platform_auth platform_images platform_notifications
                      platform_passgate nlohmann_json::nlohmann_json)
