target_sources(test_app PRIVATE
  records/AccountCoreFixture.cpp
  records/AccountPartsTests.cpp
  records/KVKeyChainWrapperTests.cpp
  records/PVConfigurationTests.cpp
  records/PVDeviceAndAppsTests.cpp
  records/PVUserHandlerTests.cpp
  records/PVUserTests.cpp
)
target_link_libraries(test_app PRIVATE platform_device)
