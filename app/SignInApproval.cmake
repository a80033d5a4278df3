# Sign-in approval: the approval and MFA-preference client and the owner check (kept free of the
# app shell, for the extension's build too), and the screens that answer a sign-in.
target_sources(keyvant_core PRIVATE
  PVAuthCodeScanQRViewController.cpp
  PVBiometricAuthenticator.cpp
  PVMFAOptionsViewController.cpp
  PVPushVerifyViewController.cpp
  PVTOTPViewController.cpp
  SignInRequestCard.cpp
  SignInText.cpp
)
target_link_libraries(keyvant_core PRIVATE platform_auth platform_camera)
