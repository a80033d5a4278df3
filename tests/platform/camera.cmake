# Camera permission, capture sessions with injected codes, and QR codes read from pictures.
pkg_check_modules(QRENCODE REQUIRED IMPORTED_TARGET GLOBAL libqrencode)

target_sources(test_platform PRIVATE
  camera/CaptureDeviceTests.cpp
  camera/CaptureSessionTests.cpp
  camera/QRCodeImageDecoderTests.cpp
  camera/QRCodePicture.cpp
)
target_link_libraries(test_platform PRIVATE platform_camera PkgConfig::QRENCODE)
