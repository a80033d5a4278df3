# Onboarding, launcher and integrations: the event catalogue, the feature cards, the launcher and
# its app drawer, the onboarding pager, the guest landing screen and the tab coach marks.
target_sources(keyvant_core PRIVATE
  KAEventsExtension.cpp
  PVTabCoachViewController.cpp
  PVGuestSigninViewController.cpp
  LoopingAnimation.cpp
  PVOnboardingViewController.cpp
  PVOnboardingContainerViewController.cpp
  PVUpgradeAnimationController.cpp
  DIYOption.cpp
  PVDIYAnimationViewController.cpp
  PVDIYEmbedViewController.cpp
  PVDIYContainerViewController.cpp
  PVLottieViewController.cpp
  LauncherImages.cpp
  LauncherSchemes.cpp
  PVLauncherCollectionViewCell.cpp
  PVAppDetailViewController.cpp
  PVLauncherViewController.cpp
  PVAppCollectionViewCell.cpp
  PVAppSearchViewController.cpp
  PVLauncherComingSoonViewController.cpp
)
target_link_libraries(keyvant_core PUBLIC KAnalytics)
