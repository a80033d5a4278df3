# The approval and other-options screens and the QR scanner, against the local accounts server.
target_sources(test_app PRIVATE
  approval/ApprovalScreensFixture.cpp
  approval/PushVerifyScreenTests.cpp
  approval/ApprovalCardShellTests.cpp
  approval/ScanQRScreenTests.cpp
  approval/MFAOptionsScreenTests.cpp
  approval/SignInTextTests.cpp
)
