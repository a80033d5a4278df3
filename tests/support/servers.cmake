# Fixtures over the local Kelo servers, for the tests that reach them through the URL layer.
add_library(keyvant_test_servers STATIC
  LocalKeloFixture.cpp
  PrebuiltKeyPairs.cpp
)
keyvant_target_defaults(keyvant_test_servers)
target_link_libraries(keyvant_test_servers PUBLIC keyvant_test_support localkelo_servers platform_net platform_security)
