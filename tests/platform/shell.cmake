# The device shell: its command parser, options and servers, and whole runs of a sample app.
target_sources(test_platform PRIVATE
  shell/DeviceShellTests.cpp
  shell/PushNotificationTests.cpp
  shell/SampleApp.cpp
  shell/ShellCommandTests.cpp
  shell/ShellFixture.cpp
  shell/ShellOptionsTests.cpp
  shell/ShellServersTests.cpp
)
target_link_libraries(test_platform PRIVATE platform_shell platform_auth platform_camera keyvant_test_servers)

# The app itself, run from a script by its own executable.
add_test(NAME keyvant.ShellRunsAScript
  COMMAND $<TARGET_FILE:keyvant> --script ${CMAKE_CURRENT_SOURCE_DIR}/shell/ScreenAndQuit.script)
set_tests_properties(keyvant.ShellRunsAScript PROPERTIES TIMEOUT 120)
