target_sources(test_app PRIVATE
  signout/PVAccountChooserTests.cpp
  signout/PVAccountHandlerTests.cpp
  signout/PVLogoutPopUpControllerTests.cpp
  signout/ApprovalClientTests.cpp
  signout/OwnerCheckTests.cpp
  signout/PVMFAPrefAPIHandlerTests.cpp
  signout/SignOutFixture.cpp
  signout/SignOutEffectsTests.cpp
  signout/SignOutRoadTests.cpp
)
