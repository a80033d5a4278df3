# The crash-reporting library.
target_sources(test_platform PRIVATE
  crashreport/CrashReporterTests.cpp
)
target_link_libraries(test_platform PRIVATE platform_crashreport)
