# Project-wide compile flags. Third-party headers come in as SYSTEM includes so that their
# warnings never fail our build.
add_library(quorvel_flags INTERFACE)
target_compile_options(quorvel_flags INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
  -Wno-unused-parameter)
# GCC 12 reports false -Wrestrict overlaps inside std::string at -O2 and above (its bug 105329).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(quorvel_flags INTERFACE -Wno-restrict)
endif()
if(QUORVEL_WERROR)
  target_compile_options(quorvel_flags INTERFACE -Werror)
endif()

# Every sanitizer report stops the program that made it, so a test, a run of the game or a
# fuzz target can never pass after one. The tests run with QUORVEL_SANITIZER_ENV, which also
# asks for the stack of each report and reads the few reports proven harmless from
# tests/ubsan.supp (each one says why it is there).
set(QUORVEL_UBSAN_OPTIONS
  "halt_on_error=1:print_stacktrace=1:suppressions=${PROJECT_SOURCE_DIR}/tests/ubsan.supp")
set(QUORVEL_SANITIZER_ENV "UBSAN_OPTIONS=${QUORVEL_UBSAN_OPTIONS}")

if(QUORVEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

if(QUORVEL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "QUORVEL_FUZZ needs clang")
  endif()
  # Everything is instrumented for coverage; only the fuzz targets link the fuzzer's main.
  # Undefined behaviour stays recoverable here only so that a suppression can apply; the
  # halt_on_error option (set in every fuzz target, see tests/fuzz) still ends the run at the
  # first report that is not suppressed.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
