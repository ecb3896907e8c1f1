# The sealed token store's key file and store file, damaged in any way.
quorvel_add_fuzzer(protected_store_fuzzer ${CMAKE_CURRENT_LIST_DIR}/protected_store_fuzzer.cpp quorvel_engine)
