# Failures that say what is wrong: a missing asset tree and a windowed start without a display
# end with one line and status 1; a broken sheet or layout gets one line naming the file and
# the game goes on; --version and --help answer and exit 0.
foreach(_case missing-assets moved-binary no-display version-and-help truncated-sheet
              garbage-layout)
  add_test(NAME e2e.clear_failure_${_case}
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/clear_failures.sh ${_case} $<TARGET_FILE:quorvel>
      ${QUORVEL_ASSET_DIR} ${CMAKE_CURRENT_BINARY_DIR}/clear_failures/${_case})
  set_tests_properties(e2e.clear_failure_${_case} PROPERTIES ENVIRONMENT "${QUORVEL_E2E_ENV}")
endforeach()
