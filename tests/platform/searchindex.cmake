# The system search index, donated interactions and saved user activities.
target_sources(test_platform PRIVATE
  searchindex/SearchableIndexTests.cpp
)
target_link_libraries(test_platform PRIVATE platform_searchindex)
