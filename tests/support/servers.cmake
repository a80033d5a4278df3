find_package(ZLIB REQUIRED)
# Fixtures over the local Kelo servers, for the tests that reach them through the URL layer, and
# clients that send them what the app never would.
add_library(keyvant_test_servers STATIC
  Gzipped.cpp
  LocalKeloFixture.cpp
  PrebuiltKeyPairs.cpp
  TricklingClient.cpp
)
keyvant_target_defaults(keyvant_test_servers)
target_link_libraries(keyvant_test_servers PUBLIC keyvant_test_support localkelo_servers platform_images platform_net platform_security
                      PRIVATE OpenSSL::SSL ZLIB::ZLIB)
