# Warnings are errors on our own code; outside headers come in as system includes.
if(KEYVANT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

function(keyvant_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror
    # g++ 12's optimiser reports uninitialised and overlapping reads inside the standard library's
    # own std::variant and std::string code; those two stay warnings in optimised builds.
    $<$<NOT:$<CONFIG:Debug>>:-Wno-error=maybe-uninitialized -Wno-error=restrict>)
endfunction()

# One GoogleTest executable per deliverable; each test folder adds its sources with target_sources.
function(keyvant_add_test_executable target)
  add_executable(${target})
  keyvant_target_defaults(${target})
  target_link_libraries(${target} PRIVATE keyvant_test_support GTest::gmock GTest::gtest)
  if(KEYVANT_SANITIZE)
    # Test code is mostly string literals; guarding each as a global doubles every test process's
    # start-up, and start-up is paid once per test.
    target_compile_options(${target} PRIVATE --param=asan-globals=0)
  endif()
  # Parameter values are not printed into test names: some are structs whose padding bytes vary.
  gtest_discover_tests(${target} TEST_PREFIX "${target}." NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 120)
endfunction()
