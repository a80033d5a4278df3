# The accounts server's endpoints, reached through the URL layer as the app reaches them.
target_sources(test_localkelo PRIVATE
  accounts/AccountSecurityEndpointsTests.cpp
  accounts/AccountsServerFixture.cpp
  accounts/AccountsStateFileTests.cpp
  accounts/DeviceEndpointsTests.cpp
  accounts/DeviceRegistrationTests.cpp
  accounts/GeoDetailsEndpointTests.cpp
  accounts/LauncherImagesEndpointTests.cpp
  accounts/ProfilePhotoEndpointTests.cpp
  accounts/SelfUserEndpointsTests.cpp
  accounts/SignInAttemptTests.cpp
  accounts/SignInEndpointsTests.cpp
  accounts/SignedRequestTests.cpp
  accounts/TPSecretEndpointsTests.cpp
  accounts/TokenEndpointTests.cpp
)
target_link_libraries(test_localkelo PRIVATE keyvant_test_servers platform_security platform_crypto
  nlohmann_json::nlohmann_json)
