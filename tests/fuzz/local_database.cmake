# A damaged save.db opened by the local cache. The cache says in one line on the standard error
# each time it keeps a damaged file aside; the run closes that stream (the fuzzer's own reports
# still come through) so that the log stays readable.
quorvel_add_fuzzer(local_database_fuzzer ${CMAKE_CURRENT_LIST_DIR}/local_database_fuzzer.cpp quorvel_game
  RUN_FLAGS -close_fd_mask=2)
