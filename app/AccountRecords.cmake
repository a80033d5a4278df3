target_sources(keyvant_core PRIVATE)
