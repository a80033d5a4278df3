# The search server's endpoints, reached through the platform's URL layer.
target_sources(test_localkelo PRIVATE search/SearchServiceTests.cpp search/SearchCorpusTests.cpp
                              search/SearchFiltersTests.cpp)
target_link_libraries(test_localkelo PRIVATE keyvant_test_servers)
