# Device-owner checks answered by the device profile.
target_sources(test_platform PRIVATE
  auth/AuthenticationContextTests.cpp
)
target_link_libraries(test_platform PRIVATE platform_auth)
