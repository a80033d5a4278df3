# Image contexts, view rendering and the pixellate filter.
target_sources(test_platform PRIVATE
  graphics/ImageContextTests.cpp
)
target_link_libraries(test_platform PRIVATE platform_graphics)
