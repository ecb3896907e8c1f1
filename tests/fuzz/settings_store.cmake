# The settings file is read back at every start; whatever a crash, a full disk or a person
# left in it must read as a store or as "corrupt", never crash.
quorvel_add_fuzzer(fuzz_settings_store ${CMAKE_CURRENT_LIST_DIR}/settings_store_fuzz.cpp quorvel_engine)
