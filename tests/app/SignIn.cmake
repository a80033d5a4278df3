# The browser sign-in against the local accounts server.
target_sources(test_app PRIVATE
  signin/SignInExchangeTests.cpp
  signin/SignInFixture.cpp
  signin/SignInHelpersTests.cpp
  signin/SignInRoadTests.cpp
  signin/SignInSheetTests.cpp
)
target_link_libraries(test_app PRIVATE platform_devicecheck platform_passgate platform_web)
