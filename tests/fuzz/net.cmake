# The game's readers of server replies: whatever a server (or anything posing as one) sends,
# parsing and reading it never crashes.
quorvel_add_fuzzer(net_replies_fuzzer ${CMAKE_CURRENT_LIST_DIR}/net_replies_fuzzer.cpp quorvel_game)
