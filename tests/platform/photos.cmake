# The photo library and its image requests.
target_sources(test_platform PRIVATE
  photos/PhotoLibraryTests.cpp
)
target_link_libraries(test_platform PRIVATE platform_photos)
