# The stand-in server's form-body reader takes whatever a client sends.
if(TARGET quorvel_server_lib)
  quorvel_add_fuzzer(server_form_body ${CMAKE_CURRENT_LIST_DIR}/server_form_body.cpp quorvel_server_lib)
endif()
