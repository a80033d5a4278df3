# The browser sign-in: the sign-in sheet, the token exchange and the device's registration.
target_sources(keyvant_core PRIVATE
  PVASWebAuthenticationSession.cpp
  PVLoginSafariViewController.cpp
  ScopeList.cpp
  SignInGrantText.cpp
  SignInPageURL.cpp
  SignInPercentEncoding.cpp
)
target_link_libraries(keyvant_core PUBLIC platform_web PRIVATE platform_devicecheck)
