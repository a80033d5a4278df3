target_sources(test_app PRIVATE
  helpers/BottomSheetTests.cpp
  helpers/CustomViewsTests.cpp
  helpers/DeviceHelpersTests.cpp
  helpers/HelpersFixture.cpp
  helpers/ListAndButtonHelpersTests.cpp
  helpers/PopUpAndAlertTests.cpp
  helpers/PVAlertViewControllerTests.cpp
  helpers/ScreenLookupTests.cpp
  helpers/SlideInPresentationTests.cpp
  helpers/TextAndTimeHelpersTests.cpp
  helpers/ToastTests.cpp
  helpers/UIColorExtensionTests.cpp
  helpers/UIViewExtensionTests.cpp
)
target_link_libraries(test_app PRIVATE platform_device)
