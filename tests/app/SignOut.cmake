target_sources(test_app PRIVATE
  signout/PVAccountChooserTests.cpp
  signout/PVAccountHandlerTests.cpp
  signout/PhoneRemovedRoadTests.cpp
  signout/SignOutHandOverTests.cpp
  signout/PVLogoutPopUpControllerTests.cpp
  signout/ApprovalClientTests.cpp
  signout/OwnerCheckTests.cpp
  signout/PVMFAPrefAPIHandlerTests.cpp
  signout/SignOutFixture.cpp
  signout/SignOutEffectsTests.cpp
  signout/SignOutRoadTests.cpp
)
# The server's sign-out met by the notification extension, which the shell loads, and a session
# check of the extension's meeting the account signed in again.
set_source_files_properties(signout/SignOutEffectsTests.cpp signout/SignOutRoadTests.cpp PROPERTIES
                            COMPILE_DEFINITIONS "KEYVANT_NOTIFICATION_EXTENSION=\"$<TARGET_FILE:PVNotificationContentExtension>\"")
# One phone removed by another: the other phone is the shell's own process, against the test's servers.
set_source_files_properties(signout/PhoneRemovedRoadTests.cpp PROPERTIES COMPILE_DEFINITIONS
  "KEYVANT_EXECUTABLE=\"$<TARGET_FILE:keyvant>\";KEYVANT_NOTIFICATION_EXTENSION=\"$<TARGET_FILE:PVNotificationContentExtension>\"")
