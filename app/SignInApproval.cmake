# Sign-in approval: the screens that answer a sign-in (the approval client and the owner check are
# in the account core).
target_sources(keyvant_core PRIVATE
  PVAuthCodeScanQRViewController.cpp
  PVMFAOptionsViewController.cpp
  PVPushVerifyViewController.cpp
  PVTOTPViewController.cpp
  SignInRequestCard.cpp
  SignInText.cpp
  QRSignInApproval.cpp
  CircularProgressBar.cpp
)
target_link_libraries(keyvant_core PRIVATE platform_auth platform_camera)
