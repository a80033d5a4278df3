# The sign-in sheet and the in-app browser against the local accounts server.
target_sources(test_platform PRIVATE
  web/BrowserViewControllerTests.cpp
  web/HTMLPageScanTests.cpp
  web/URLReferenceResolverTests.cpp
  web/WebAuthenticationSessionTests.cpp
  web/WebViewTests.cpp
)
target_link_libraries(test_platform PRIVATE platform_web keyvant_test_servers)
