target_sources(test_app PRIVATE
  services/AccountCleanupTests.cpp
  services/GeographicListsTests.cpp
  services/KeyPairViewControllerTests.cpp
  services/PVAPIMethodsTests.cpp
  services/PVDeviceAPIHandlerTests.cpp
  services/PVNetworkManagerTests.cpp
  services/PVUserPrefAPIHandlerTests.cpp
  services/PVUtilTests.cpp
  services/ProfilePhotoTests.cpp
  services/RecordingDelegate.cpp
  services/UTF8TextTests.cpp
  services/ServicesFixture.cpp
)
target_link_libraries(test_app PRIVATE keyvant_test_servers OpenSSL::Crypto nlohmann_json::nlohmann_json)
