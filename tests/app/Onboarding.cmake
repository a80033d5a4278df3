# Onboarding, launcher and integrations.
target_sources(test_app PRIVATE
  ${PROJECT_SOURCE_DIR}/tests/kanalytics/AnalyticsFixture.cpp
  ${PROJECT_SOURCE_DIR}/tests/kanalytics/SdkProcessState.cpp
  onboarding/KAEventsExtensionTests.cpp
  onboarding/GuestLandingAndCoachTests.cpp
  onboarding/OnboardingPagerTests.cpp
  onboarding/FeatureCardsTests.cpp
  onboarding/LauncherTests.cpp
  onboarding/FirstRunRoadTests.cpp
)
