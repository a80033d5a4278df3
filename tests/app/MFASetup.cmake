# The MFA set-up: the passwordless prompt, the set-up screen and the preferred-mode chooser.
target_sources(test_app PRIVATE
  mfasetup/MFASetupFixture.cpp
  mfasetup/PVEditMFAViewControllerTests.cpp
  mfasetup/PVPWPrefControllerTests.cpp
  mfasetup/PVSelectModeViewControllerTests.cpp
)
