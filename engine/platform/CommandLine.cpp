/*
 * Reads the argument list once, from left to right, into a CommandLineResult. Flags without a
 * value are handled first; any other argument is split into a name and a value, checked against
 * the list of known names and then stored by name. The number helpers accept a value only when the
 * whole text is a number in range. The first mistake ends the reading through fail, and when a
 * flag is repeated the last value wins.
 */
#include "engine/platform/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace engine {

namespace {

// strtoll reports overflow only through errno, which it never clears itself, hence the reset.
// Comparing end with the end of the text refuses trailing characters: "60" passes, "60s" stops at
// the s. out may be written even when the result is false.
bool parseLong(const std::string& s, long long& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtoll(s.c_str(), &end, 10);
    return errno == 0 && end == s.c_str() + s.size();
}

bool parseUnsigned(const std::string& s, std::uint64_t& out) {
    // strtoull would quietly wrap "-1" around to the largest value.
    if (s.empty() || s.front() == '-' || s.front() == '+') return false;
    // One past the largest value, 18446744073709551616, sets errno and is refused.
    errno = 0;
    char* end = nullptr;
    unsigned long long v = std::strtoull(s.c_str(), &end, 10);
    out = v;
    return errno == 0 && end == s.c_str() + s.size();
}

bool parseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // strtod reads "inf" and "nan" without an error, so finiteness needs its own test.
    return errno == 0 && end == s.c_str() + s.size() && std::isfinite(out);
}

// Starts from a fresh result, so options read before the mistake are not passed on.
CommandLineResult fail(std::string message) {
    CommandLineResult r;
    r.status = CommandLineResult::Status::Error;
    r.error = std::move(message);
    return r;
}

}  // namespace

CommandLineResult parseCommandLine(int argc, const char* const* argv) {
    CommandLineResult result;
    CommandLineOptions& o = result.options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i] ? argv[i] : "";
        // Help ends the reading at once, so mistakes after it go unreported, while an earlier one
        // has already returned an error. Directly after a flag that takes a value, "--help" is
        // that value instead.
        if (arg == "--help" || arg == "-h") {
            result.status = CommandLineResult::Status::Help;
            return result;
        }
        if (arg == "--headless") {
            o.headless = true;
            continue;
        }
        if (arg == "--autoplay") {
            o.autoplay = true;
            continue;
        }
        std::string name = arg;
        std::optional<std::string> inlineValue;
        // Only the first '=' splits, so "--items=a=b" has the value "a=b". "--headless=1" also
        // gets here, and is refused because --headless is not among the names that take a value.
        if (auto eq = arg.find('='); eq != std::string::npos && arg.rfind("--", 0) == 0) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        // A new flag with a value needs an entry here and a branch below; with the entry alone,
        // its value would be read and dropped.
        static constexpr std::string_view kValued[] = {
            "--frames", "--dt",    "--screenshot", "--data-dir", "--config",    "--seed",
            "--now",    "--start", "--assets",     "--items",    "--dump-scene"};
        bool known = false;
        for (std::string_view k : kValued) known = known || name == k;
        if (!known) return fail("unknown argument: " + arg);

        std::string value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < argc && argv[i + 1]) {
            // The next argument is taken whatever it looks like, which lets "--now -5" work;
            // "--frames --headless" therefore fails as a bad number.
            value = argv[++i];
        } else {
            return fail(name + " needs a value");
        }

        if (name == "--frames") {
            long long n = 0;
            if (!parseLong(value, n) || n < 0) return fail("--frames takes a whole number >= 0");
            o.frames = static_cast<long>(n);
        } else if (name == "--dt") {
            double dt = 0;
            if (!parseDouble(value, dt) || dt <= 0 || dt > 1) {
                return fail("--dt takes seconds, more than 0 and at most 1");
            }
            o.dt = dt;
        } else if (name == "--seed") {
            std::uint64_t seed = 0;
            if (!parseUnsigned(value, seed)) return fail("--seed takes a whole number >= 0");
            o.seed = seed;
        } else if (name == "--now") {
            long long now = 0;
            if (!parseLong(value, now)) return fail("--now takes seconds since 1970");
            o.now = now;
        } else if (value.empty()) {
            // Reached by "--config=" or an empty argument. The number flags come before this test
            // because their parsers refuse empty text with a more exact message.
            return fail(name + " needs a value");
        } else if (name == "--screenshot") {
            o.screenshot = value;
        } else if (name == "--data-dir") {
            o.dataDir = value;
        } else if (name == "--config") {
            o.configFile = value;
        } else if (name == "--start") {
            o.start = value;
        } else if (name == "--assets") {
            o.assetsDir = value;
        } else if (name == "--items") {
            o.items = value;
        } else if (name == "--dump-scene") {
            o.dumpScene = value;
        }
    }
    return result;
}

// The pieces join into one text. It is written by hand, so a flag added to parseCommandLine must
// be added here as well.
std::string commandLineUsage(const std::string& program) {
    return "usage: " + program +
           " [--headless] [--frames N] [--dt S] [--screenshot PATH] [--data-dir DIR]\n"
           "       [--config FILE] [--seed N] [--now EPOCH] [--start NAME] [--assets DIR]\n"
           "       [--items LIST] [--autoplay] [--dump-scene PATH]\n"
           "  --headless         no window; draws offscreen, fixed frame step\n"
           "  --frames N         exit with status 0 after N frames\n"
           "  --dt S             fixed frame step in seconds (headless default 1/60)\n"
           "  --screenshot PATH  write the last frame as PNG\n"
           "  --data-dir DIR     writable directory (default $XDG_DATA_HOME/quorvel)\n"
           "  --config FILE      configuration file\n"
           "  --seed N           pin the random source\n"
           "  --now EPOCH        pin the calendar clock's start (seconds since 1970 UTC)\n"
           "  --start NAME       open a named scene directly\n"
           "  --assets DIR       runtime asset tree (default ../assets beside the program)\n"
           "  --items LIST       items for a play opened with --start play (\"0,5\")\n"
           "  --autoplay         the bot plays through touches (the screens, then the play)\n"
           "  --dump-scene PATH  at exit, the running scene's visible node tree as text\n";
}

}  // namespace engine
