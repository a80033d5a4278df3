target_sources(test_app PRIVATE)
