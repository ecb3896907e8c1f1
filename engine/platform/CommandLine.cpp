#include "engine/platform/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "engine/core/AppIdentity.h"

namespace engine {

namespace {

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
    return errno == 0 && end == s.c_str() + s.size() && std::isfinite(out);
}

CommandLineResult fail(std::string message) {
    CommandLineResult r;
    r.status = CommandLineResult::Status::Error;
    r.error = std::move(message);
    return r;
}

// Splits "--name=value" into its two parts; other arguments are all name.
std::string_view flagName(std::string_view arg, std::optional<std::string>& inlineValue) {
    inlineValue.reset();
    if (arg.rfind("--", 0) != 0) return arg;
    auto eq = arg.find('=');
    if (eq == std::string_view::npos) return arg;
    inlineValue = std::string(arg.substr(eq + 1));
    return arg.substr(0, eq);
}

constexpr std::string_view kValued[] = {"--frames",   "--dt",     "--screenshot",
                                        "--data-dir", "--config", "--seed",
                                        "--now",      "--assets", "--renderer"};

bool isEngineFlag(std::string_view name) {
    if (name == "--headless") return true;
    for (std::string_view k : kValued)
        if (name == k) return true;
    return false;
}

}  // namespace

CommandLineResult parseCommandLine(int argc, const char* const* argv) {
    CommandLineResult result;
    CommandLineOptions& o = result.options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i] ? argv[i] : "";
        if (arg == "--help" || arg == "-h") {
            result.status = CommandLineResult::Status::Help;
            return result;
        }
        if (arg == "--version") {
            result.status = CommandLineResult::Status::Version;
            return result;
        }
        std::optional<std::string> inlineValue;
        const std::string name(flagName(arg, inlineValue));
        if (!isEngineFlag(name)) {
            o.appArguments.push_back(arg);
            continue;
        }
        if (name == "--headless") {
            if (inlineValue) return fail("--headless takes no value");
            o.headless = true;
            continue;
        }

        std::string value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < argc && argv[i + 1]) {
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
            return fail(name + " needs a value");
        } else if (name == "--screenshot") {
            o.screenshot = value;
        } else if (name == "--data-dir") {
            o.dataDir = value;
        } else if (name == "--config") {
            o.configFile = value;
        } else if (name == "--assets") {
            o.assetsDir = value;
        } else if (name == "--renderer") {
            if (value != "auto" && value != "opengl" && value != "software" && value != "null") {
                return fail("--renderer takes auto, opengl, software or null");
            }
            o.renderer = value;
        }
    }
    return result;
}

std::string commandLineUsage(const std::string& program, const std::string& appFlags) {
    const std::string dataHome = "$XDG_DATA_HOME/" + appIdentity().dataFolder;
    return "usage: " + program + " [FLAG]...\n" +
           "  --headless         no window; draws offscreen, fixed frame step\n"
           "  --frames N         exit with status 0 after N frames\n"
           "  --dt S             fixed frame step in seconds (headless default 1/60)\n"
           "  --screenshot PATH  write the last frame as PNG\n"
           "  --data-dir DIR     writable directory (default " +
           dataHome +
           ")\n"
           "  --config FILE      configuration file\n"
           "  --seed N           pin the random source\n"
           "  --now EPOCH        pin the calendar clock's start (seconds since 1970 UTC)\n"
           "  --assets DIR       runtime asset tree (default ../assets beside the program)\n"
           "  --renderer NAME    headless drawing: auto, opengl, software, or null (no pixels)\n" +
           appFlags +
           "  --version          print the version and exit\n"
           "  --help             print this text and exit\n";
}

std::string versionLine() {
    const AppIdentity& id = appIdentity();
    return id.name + " " + (id.version.empty() ? std::string("(unversioned)") : id.version) + "\n";
}

bool AppFlagReader::next() {
    if (started_) ++index_;
    started_ = true;
    if (index_ >= args_.size()) return false;
    name_ = std::string(flagName(args_[index_], inline_));
    return true;
}

bool AppFlagReader::value(std::string& out, std::string& error) {
    if (inline_) {
        out = *inline_;
    } else if (index_ + 1 < args_.size()) {
        out = args_[++index_];
    } else {
        error = name_ + " needs a value";
        return false;
    }
    if (out.empty()) {
        error = name_ + " needs a value";
        return false;
    }
    return true;
}

bool AppFlagReader::noValue(std::string& error) const {
    if (!inline_) return true;
    error = name_ + " takes no value";
    return false;
}

}  // namespace engine
