# The web view's HTML reader and layout, and the address resolution of its links.
quorvel_add_fuzzer(webview_fuzzer ${CMAKE_CURRENT_LIST_DIR}/webview_fuzzer.cpp quorvel_engine)
# The physics-shape and particle-definition readers (shape files reach Box2D, which aborts on
# shapes it cannot use).
quorvel_add_fuzzer(media_assets_fuzzer ${CMAKE_CURRENT_LIST_DIR}/media_assets_fuzzer.cpp quorvel_engine box2d::box2d)
