// Linked into every fuzz target: a report of undefined behaviour ends the run with its stack,
// also when the target is started by hand without UBSAN_OPTIONS (which still overrides these).
// The suppression file lists the reports proven harmless.
extern "C" const char* __ubsan_default_options() {
    return QUORVEL_UBSAN_DEFAULT_OPTIONS;
}
