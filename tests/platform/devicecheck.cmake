# Device attestation tokens.
target_sources(test_platform PRIVATE
  devicecheck/DeviceCheckTests.cpp
)
target_link_libraries(test_platform PRIVATE platform_devicecheck)
