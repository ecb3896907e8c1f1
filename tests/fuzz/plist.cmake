# The property-list reader and the geometry strings it feeds: every sprite sheet, particle
# and physics-shape file goes through them.
quorvel_add_fuzzer(plist_fuzzer ${CMAKE_CURRENT_LIST_DIR}/plist_fuzzer.cpp quorvel_engine)
