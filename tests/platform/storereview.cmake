# The system's store-review request.
target_sources(test_platform PRIVATE
  storereview/StoreReviewControllerTests.cpp
)
target_link_libraries(test_platform PRIVATE platform_storereview)
