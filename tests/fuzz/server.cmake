# The stand-in server's form-body reader takes whatever a client sends.
if(TARGET quorvel_server_lib)
  quorvel_add_fuzzer(server_form_body ${CMAKE_CURRENT_LIST_DIR}/server_form_body.cpp quorvel_server_lib)
endif()
# The game API's dispatcher (endpoint piece and body) and the Parlo service's reads, without
# sockets, over the seeded demo world.
if(TARGET quorvel_server_lib)
  quorvel_add_fuzzer(server_api_fuzzer ${CMAKE_CURRENT_LIST_DIR}/server_api_fuzzer.cpp quorvel_server_lib)
endif()
# The whole request handling as the listener hands it over (method, path, query, headers and
# body) through the API, the Parlo pages and service calls, the pages and the avatars.
if(TARGET quorvel_server_lib)
  quorvel_add_fuzzer(server_http_fuzzer ${CMAKE_CURRENT_LIST_DIR}/server_http_fuzzer.cpp quorvel_server_lib)
endif()
