target_sources(test_app PRIVATE
  settings/AnalyticsThemeTests.cpp
  settings/BiometricPromptTests.cpp
  settings/PrivacyScreenTests.cpp
  settings/PersonaliseScreenTests.cpp
  settings/SettingsFixture.cpp
  settings/SettingsHomeTests.cpp
  settings/FeatureCardRoadsTests.cpp
  settings/GuestSettingsTests.cpp
  settings/ProfilePhotoScreenTests.cpp
  settings/PhotoUploadRoadTests.cpp
  settings/ChangePasswordTests.cpp
  settings/SecurityPolicyTests.cpp
  settings/BackupCodesTests.cpp
  settings/RecoverySettingsTests.cpp
  settings/SettingsRoadTests.cpp
  settings/CloseButtonRoadTests.cpp
)
