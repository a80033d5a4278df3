# The analytics server's endpoints, reached through the platform's URL layer.
target_sources(test_localkelo PRIVATE analytics/AnalyticsServiceTests.cpp)
target_link_libraries(test_localkelo PRIVATE keyvant_test_servers)
# The feedback uploads and their multipart bodies.
target_sources(test_localkelo PRIVATE analytics/FeedbackServiceTests.cpp)
target_link_libraries(test_localkelo PRIVATE platform_ui platform_images)
target_sources(test_localkelo PRIVATE analytics/AnalyticsStateFileTests.cpp)
