# Speech recognition with injected transcripts, fed by the audio engine's tap.
target_sources(test_platform PRIVATE
  speech/SpeechRecognizerTests.cpp
)
target_link_libraries(test_platform PRIVATE platform_speech platform_audio)
