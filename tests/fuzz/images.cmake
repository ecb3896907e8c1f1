# Pictures from outside (avatars, web pictures) and sheets, through the engine's decoder.
quorvel_add_fuzzer(image_decoder_fuzzer ${CMAKE_CURRENT_LIST_DIR}/image_decoder_fuzzer.cpp quorvel_game)
