# The single-sign-on framework against the local accounts server.
target_sources(test_platform PRIVATE
  passgate/KPassgateTests.cpp
  passgate/PassgateFixture.cpp
)
target_link_libraries(test_platform PRIVATE platform_passgate keyvant_test_servers)
