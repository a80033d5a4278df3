# The session with a paired watch.
target_sources(test_platform PRIVATE
  watch/WatchSessionTests.cpp
)
target_link_libraries(test_platform PRIVATE platform_watch)
