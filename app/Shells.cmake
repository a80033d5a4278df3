# The signed-in and guest tab shells with the search start, the home screen and its page container,
# the initial screen's keyboard bar and the support screen.
target_sources(keyvant_core PRIVATE
  KeloSearchKitAuthImpl.cpp
  PVAuthHomeViewController.cpp
  PVGuestTabBarController.cpp
  PVNextButtonView.cpp
  PVPagingController.cpp
  PVSearchUtil.cpp
  PVSupportViewController.cpp
  PVTabBar.cpp
  PVTabBarController.cpp
  SearchUIUtil.cpp
  PVAuthHomeViewControllerCards.cpp
  PVAuthHomeViewControllerStrip.cpp
  PVAuthHomeViewControllerQR.cpp
  PVAuthHomeViewControllerCoachMarks.cpp
  PVMFATableViewCell.cpp
)
target_link_libraries(keyvant_core PUBLIC KeloSearchKit)
