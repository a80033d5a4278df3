# The object store over its SQLite file.
target_sources(test_platform PRIVATE
  objectstore/ObjectStoreTests.cpp
)
target_link_libraries(test_platform PRIVATE platform_objectstore)
