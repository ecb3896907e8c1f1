# The web view's HTML reader and layout, and the address resolution of its links.
quorvel_add_fuzzer(webview_fuzzer ${CMAKE_CURRENT_LIST_DIR}/webview_fuzzer.cpp quorvel_engine)
