# The device profile the device services read.
target_sources(test_platform PRIVATE
  device/DeviceProfileTests.cpp
)
target_link_libraries(test_platform PRIVATE platform_device)
