# The image loader against the local accounts server.
target_sources(test_platform PRIVATE
  images/ImageManagerTests.cpp
  images/PixelsAndColorCubeTests.cpp
)
target_link_libraries(test_platform PRIVATE platform_images keyvant_test_servers)
