target_sources(test_app PRIVATE
  shells/InitialScreenTests.cpp
  shells/KeloSearchKitTests.cpp
  shells/PagingAndSupportTests.cpp
  shells/ShellsFixture.cpp
  shells/TabBarAndGuestShellTests.cpp
  shells/TabShellTests.cpp
)
