target_sources(test_app PRIVATE
  shell/AppDelegateStartUpTests.cpp
  shell/AppDelegateRoutingTests.cpp
  shell/AppShellFixture.cpp
  shell/DemoScriptFixture.cpp
  shell/DemoScriptTests.cpp
  shell/KeptPhoneTests.cpp
  shell/PVUIUtilTests.cpp
  shell/RoutingQueryTests.cpp
)
set_source_files_properties(shell/DemoScriptFixture.cpp PROPERTIES
                            COMPILE_DEFINITIONS KEYVANT_SCRIPTS_DIR="${PROJECT_SOURCE_DIR}/scripts")
target_link_libraries(test_app PRIVATE deviceshell)
