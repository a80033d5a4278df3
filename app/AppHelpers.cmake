# The interface helpers every screen uses: messages, sheets, view and device helpers, assets.
target_sources(keyvant_core PRIVATE
  AnimationFactory.cpp
  AppAssets.cpp
  AppNibs.cpp
  CardFit.cpp
  DateExtension.cpp
  GradientView.cpp
  LoadFailureView.cpp
  PVAlertViewController.cpp
  PVBottomSheetCell.cpp
  PVBottomSheetController.cpp
  PVBottomSheetScene.cpp
  PVCustomView.cpp
  PVPopUpAlertController.cpp
  PVPopUpAlertNib.cpp
  PVView.cpp
  RoundedButton.cpp
  SlideInPresentationAnimator.cpp
  SlideInPresentationController.cpp
  SlideInPresentationManager.cpp
  StringExtension.cpp
  UIApplicationExtension.cpp
  UIColorExtension.cpp
  UINavigationControllerExtension.cpp
  UITableViewExtension.cpp
  UIViewExtension.cpp
  Utils/UnicodeText.cpp
  coachMarksAssets.cpp
)
target_link_libraries(keyvant_core PUBLIC platform_ui PRIVATE ICU::uc ICU::i18n nlohmann_json::nlohmann_json)
