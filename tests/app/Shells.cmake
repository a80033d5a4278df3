target_sources(test_app PRIVATE
  shells/InitialScreenTests.cpp
  shells/KeloSearchKitTests.cpp
  shells/PagingAndSupportTests.cpp
  shells/ShellsFixture.cpp
  shells/TabBarAndGuestShellTests.cpp
  shells/TabShellTests.cpp
  home/HomeFixture.cpp
  home/HomeScreenTests.cpp
  home/HomeQRTests.cpp
  home/OwnCodeSheetTests.cpp
  home/HomeDemoTests.cpp
)
