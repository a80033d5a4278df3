# Camera permission, capture sessions with injected codes, and QR codes read from pictures.
target_sources(test_platform PRIVATE
  camera/CaptureDeviceTests.cpp
  camera/CaptureSessionTests.cpp
  camera/QRCodeImageDecoderTests.cpp
)
target_link_libraries(test_platform PRIVATE platform_camera keyvant_test_qrcode)

# Pictures of QR codes, for the camera's tests and the device shell's.
add_library(keyvant_test_qrcode STATIC camera/QRCodePicture.cpp)
keyvant_target_defaults(keyvant_test_qrcode)
target_include_directories(keyvant_test_qrcode PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(keyvant_test_qrcode PRIVATE PkgConfig::QRENCODE)
