# Warnings are errors on our own code; outside headers come in as system includes.
if(KEYVANT_SANITIZE)
  # Line tables are all a sanitizer report needs for file and line; full debug information would
  # double what the compiler writes and the linker reads.
  # g++ leaves a float converted past its integer type's range out of "undefined"; clang's has it.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined,float-cast-overflow -g1)
  add_link_options(-fsanitize=address,undefined)
endif()
# ThreadSanitizer cannot share a process with AddressSanitizer: it gets a build tree of its own.
option(KEYVANT_TSAN "Build with ThreadSanitizer" OFF)
if(KEYVANT_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# mold links the big sanitized executables in a fraction of the default linker's time. Without
# --no-fork it finishes in a child nobody waits for, and its time would be missing from make test's.
# A build that is run rather than tested keeps the default linker: it packs relative relocations
# into a few bytes each and marks them for the loader, which this mold cannot, and a start then
# reads and writes less.
find_program(KEYVANT_MOLD mold)
if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  add_link_options(LINKER:-z,pack-relative-relocs)
elseif(KEYVANT_MOLD)
  add_link_options(-fuse-ld=mold -Wl,--no-fork)
endif()

function(keyvant_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror
    # g++ 12's optimiser reports uninitialised and overlapping reads inside the standard library's
    # own std::variant and std::string code, writes past the end inside std::vector's growth (resize,
    # insert) and reads past it inside the comparison of byte vectors; these stay warnings in its
    # optimised builds. clang knows some of these names and not others, and has none of the reports.
    $<$<AND:$<CXX_COMPILER_ID:GNU>,$<NOT:$<CONFIG:Debug>>>:-Wno-error=maybe-uninitialized -Wno-error=restrict
      -Wno-error=stringop-overflow -Wno-error=stringop-overread>
    # Its overlapping-copy reports come only from std::string's own insert and replace once inlined,
    # never from a copy of ours: g++ 13 no longer makes them, and for 12 they are not printed.
    $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>,$<NOT:$<CONFIG:Debug>>>:-Wno-restrict>)
endfunction()

# The sanitizers watch the code under test, which its own libraries compile with every check. Test
# code (and the fuzz entries, which only hand bytes to a parser) keeps the heap and stack bounds
# checks only: its undefined-behaviour and use-after-scope guards cost two fifths of its compile time
# and watch nothing shipped. Its globals are mostly string literals; guarding each doubles a test
# process's start-up. Nor does it carry line tables, a fifth of its compile time: a test's own
# failures name their file and line without them, and a sanitizer's report still names the test's
# functions, with file and line for every frame of the code under test.
function(keyvant_test_code_checks target)
  if(KEYVANT_SANITIZE)
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:--param=asan-globals=0>
      "$<$<CXX_COMPILER_ID:Clang>:SHELL:-mllvm -asan-globals=0>" -fno-sanitize=undefined
      -fno-sanitize-address-use-after-scope -g0)
  endif()
endfunction()

# One GoogleTest executable per deliverable; each test folder adds its sources with target_sources.
# CTest runs it as SHARDS processes: a process per test would spend most of the suite's time
# starting sanitized processes. Each process takes whole suites by what they cost in a recent run,
# as the folder's SuiteCosts.txt says (scripts/suite-costs writes it from the last run's log), so
# the processes end near one another and a suite's shared set-up is made once (tests/support/TestMain.cpp);
# a folder without the file keeps GoogleTest's own sharding, each process taking every SHARDS-th test.
function(keyvant_add_test_executable target)
  cmake_parse_arguments(PARSE_ARGV 1 test "" "SHARDS" "")
  if(NOT test_SHARDS)
    set(test_SHARDS 1)
  endif()
  # ThreadSanitizer slows some suites far more than others, so the costs AddressSanitizer's run
  # measured share its work less evenly: twice the processes keep its costliest within the limit.
  if(KEYVANT_TSAN)
    math(EXPR test_SHARDS "${test_SHARDS} * 2")
  endif()
  add_executable(${target})
  keyvant_target_defaults(${target})
  target_link_libraries(${target} PRIVATE keyvant_test_support GTest::gmock GTest::gtest)
  keyvant_test_code_checks(${target})
  math(EXPR last "${test_SHARDS} - 1")
  foreach(index RANGE ${last})
    add_test(NAME ${target}.${index} COMMAND ${target})
    set_tests_properties(${target}.${index} PROPERTIES TIMEOUT 600
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${test_SHARDS};GTEST_SHARD_INDEX=${index};KEYVANT_SUITE_COSTS=${CMAKE_CURRENT_SOURCE_DIR}/SuiteCosts.txt")
  endforeach()
endfunction()

# A framework takes the platform from the process that loads it, as the phone's frameworks take the
# system's: the platform's static libraries reach the executable, once, through the framework's
# usage requirements, and are linked into no shared library on the way (the framework itself, or
# another framework linking it). Two frameworks each holding a copy would define every platform
# object twice in one process. Runs once the directory has added all of the framework's links.
function(keyvant_framework_takes_platform_from_host target)
  # With the platform outside it, a framework's calls to its own functions can bind inside it when
  # it is linked, leaving the loader only what it takes from the host and the system: most of the
  # relocation work of a start. Its data still binds to the one copy a process holds.
  target_link_options(${target} PRIVATE LINKER:-Bsymbolic-functions)
  # A deferred call's arguments are expanded when it runs: the name goes in now.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL _keyvant_link_platform_in_host [[${target}]])")
endfunction()

function(_keyvant_link_platform_in_host target)
  get_target_property(linked ${target} LINK_LIBRARIES)
  get_target_property(passed ${target} INTERFACE_LINK_LIBRARIES)
  set(platform ${linked} ${passed})
  list(FILTER platform INCLUDE REGEX "^platform_")
  list(REMOVE_DUPLICATES platform)
  list(FILTER linked EXCLUDE REGEX "^platform_")
  list(FILTER passed EXCLUDE REGEX "^platform_")
  set(notIntoSharedLibraries "$<NOT:$<STREQUAL:$<TARGET_PROPERTY:TYPE>,SHARED_LIBRARY>>")
  foreach(library IN LISTS platform)
    list(APPEND passed "$<${notIntoSharedLibraries}:${library}>")
  endforeach()
  set_target_properties(${target} PROPERTIES LINK_LIBRARIES "${linked}" INTERFACE_LINK_LIBRARIES "${passed}")
endfunction()
