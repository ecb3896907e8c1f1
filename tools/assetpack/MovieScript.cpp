/*
 * Turns a movie script and an SVG template into an mp4. parseMovieScript reads the text into
 * tracks and waves; for each frame, renderMovie gets the values from valuesAt, has substitute put
 * them into the template and saves the SVG. rsvg-convert then draws the frames as PNGs, and ffmpeg
 * joins them into a temporary file that is renamed at the end. A failing stage stops the run, with
 * the reason in error if the caller gave one.
 */
#include "tools/assetpack/MovieScript.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>

#include "tools/assetpack/AtomicFile.h"
#include "tools/assetpack/Subprocess.h"

namespace quorvel::assetpack {
namespace {

std::optional<Ease> easeByName(const std::string& name) {
    static const std::map<std::string, Ease> names{
        {"linear", Ease::Linear},     {"inQuad", Ease::InQuad},
        {"outQuad", Ease::OutQuad},   {"inOutQuad", Ease::InOutQuad},
        {"outCubic", Ease::OutCubic}, {"inOutSine", Ease::InOutSine},
        {"outBack", Ease::OutBack},   {"outBounce", Ease::OutBounce},
        {"step", Ease::Step}};
    auto it = names.find(name);
    if (it == names.end()) return std::nullopt;
    return it->second;
}

// Accepts the text only if strtod used up the whole of it, so "3px" fails. Infinity and NaN, which
// strtod can read, are refused as well, and so the range checks in the parser can rely on ordinary
// numbers.
bool parseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(out);
}

bool fail(std::string* error, int line, const std::string& what) {
    if (error) *error = "line " + std::to_string(line) + ": " + what;
    return false;
}

// Limiting names to letters, digits and underscores keeps them free of the braces that end a
// placeholder and of the colon that marks a keyframe.
bool validName(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s) {
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    }
    return true;
}

// Four pieces of the same parabola, each shifted sideways and up so that they meet at height 1. At
// x = 0.5 the second piece applies: x becomes about -0.0455, and 7.5625 * x * x + 0.75 gives
// 0.765625.
double outBounce(double x) {
    const double n = 7.5625, d = 2.75;
    if (x < 1 / d) return n * x * x;
    if (x < 2 / d) {
        x -= 1.5 / d;
        return n * x * x + 0.75;
    }
    if (x < 2.5 / d) {
        x -= 2.25 / d;
        return n * x * x + 0.9375;
    }
    x -= 2.625 / d;
    return n * x * x + 0.984375;
}

}  // namespace

double applyEase(Ease ease, double x) {
    // Pinning both ends makes each curve start at exactly 0 and finish at exactly 1, whatever
    // rounding its formula would bring.
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return x;
        case Ease::InQuad:
            return x * x;
        case Ease::OutQuad:
            return 1 - (1 - x) * (1 - x);
        case Ease::InOutQuad:
            return x < 0.5 ? 2 * x * x : 1 - std::pow(-2 * x + 2, 2) / 2;
        case Ease::OutCubic:
            return 1 - std::pow(1 - x, 3);
        case Ease::InOutSine:
            return -(std::cos(std::numbers::pi * x) - 1) / 2;
        // This curve runs past 1 before it settles: x = 0.5 gives 1 - 0.3377 + 0.4254, about
        // 1.088. An animated value can therefore go beyond the next key for a while.
        case Ease::OutBack: {
            const double c1 = 1.70158, c3 = c1 + 1;
            return 1 + c3 * std::pow(x - 1, 3) + c1 * std::pow(x - 1, 2);
        }
        case Ease::OutBounce:
            return outBounce(x);
        case Ease::Step:
            // Holds the old value for the whole segment; the jump comes when x reaches 1 or the
            // next key takes over.
            return 0;
    }
    return x;
}

int MovieScript::frameCount() const {
    // Rounding rather than cutting matters because the product can land just below a whole number:
    // 0.29 * 100 is 28.999999999999996 in a double and still has to give 29 frames.
    return static_cast<int>(std::lround(duration * fps));
}

std::map<std::string, double> MovieScript::valuesAt(double t, int frame) const {
    std::map<std::string, double> v;
    for (const auto& [name, keys] : tracks) {
        // Serves times before the first key. A track must hold at least one key here, which the
        // parser ensures by refusing a var without keyframes.
        double value = keys.front().value;
        if (t >= keys.back().time) {
            value = keys.back().value;
        } else {
            for (size_t i = 0; i + 1 < keys.size(); ++i) {
                // A segment includes its start but not its end. Two keys at the same time thus
                // form an empty segment that is skipped, and the value jumps to the later key at
                // that moment.
                if (t >= keys[i].time && t < keys[i + 1].time) {
                    const double span = keys[i + 1].time - keys[i].time;
                    const double x = span > 0 ? (t - keys[i].time) / span : 1;
                    // With keys 0:10 and 2:20 and a linear ease, t = 0.5 gives x = 0.25 and a
                    // value of 12.5.
                    value = keys[i].value +
                            (keys[i + 1].value - keys[i].value) * applyEase(keys[i].ease, x);
                    break;
                }
            }
        }
        v[name] = value;
    }
    for (const auto& [name, w] : waves) {
        // Phase counts in whole periods, not radians: with phase 0.25 the wave starts at base +
        // amplitude.
        v[name] = w.base + w.amplitude * std::sin(2 * std::numbers::pi * (t / w.period + w.phase));
    }
    // Stored last, so the built-ins replace a track or wave that uses the name t or frame.
    v["t"] = t;
    v["frame"] = frame;
    return v;
}

std::optional<MovieScript> parseMovieScript(const std::string& text, std::string* error) {
    MovieScript script;
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    // Captures lineNo by reference, so the message carries the line being read at the time of the
    // call.
    auto bad = [&](const std::string& what) -> std::optional<MovieScript> {
        fail(error, lineNo, what);
        return std::nullopt;
    };
    while (std::getline(lines, line)) {
        ++lineNo;
        std::istringstream words(line);
        std::vector<std::string> w;
        // Only a word that begins with # ends the line; a # inside a word stays part of it.
        for (std::string s; words >> s && s[0] != '#';) w.push_back(s);
        if (w.empty()) continue;
        const std::string& kw = w[0];
        double a = 0, b = 0;
        if (kw == "size") {
            if (w.size() != 3 || !parseNumber(w[1], a) || !parseNumber(w[2], b) || a < 2 || b < 2 ||
                a > 4096 || b > 4096)
                return bad("size needs a width and a height from 2 to 4096");
            // The range was checked on the double, so the cast cannot overflow; it drops any
            // fraction before the test for even sides.
            script.width = static_cast<int>(a);
            script.height = static_cast<int>(b);
            // Video encoders want even sides.
            if (script.width % 2 || script.height % 2) return bad("size must be even");
        } else if (kw == "fps") {
            if (w.size() != 2 || !parseNumber(w[1], a) || a < 1 || a > 120)
                return bad("fps needs a number from 1 to 120");
            script.fps = static_cast<int>(a);
        } else if (kw == "duration") {
            if (w.size() != 2 || !parseNumber(w[1], a) || a <= 0 || a > 60)
                return bad("duration needs seconds up to 60");
            script.duration = a;
        } else if (kw == "template") {
            if (w.size() != 2) return bad("template needs one file name");
            script.templateFile = w[1];
        } else if (kw == "var") {
            if (w.size() < 3 || !validName(w[1])) return bad("var needs a name and keyframes");
            // Tracks and waves share one set of names because valuesAt merges both into a single
            // map, where a second entry would overwrite the first.
            if (script.tracks.count(w[1]) || script.waves.count(w[1]))
                return bad("value defined twice: " + w[1]);
            std::vector<Keyframe> keys;
            for (size_t i = 2; i < w.size(); ++i) {
                const auto colon = w[i].find(':');
                // A word without a colon is an ease and belongs to the key before it. In "0:0
                // outQuad 1:10", outQuad is stored on the key at time 0 and shapes the way to time
                // 1.
                if (colon == std::string::npos) {
                    auto e = easeByName(w[i]);
                    if (!e || keys.empty())
                        return bad("unknown ease or ease before any key: " + w[i]);
                    keys.back().ease = *e;
                    continue;
                }
                Keyframe k;
                if (!parseNumber(w[i].substr(0, colon), k.time) ||
                    !parseNumber(w[i].substr(colon + 1), k.value))
                    return bad("bad keyframe: " + w[i]);
                // valuesAt searches the keys in time order, so they must not go backwards. Equal
                // times are let through and make a sudden jump.
                if (!keys.empty() && k.time < keys.back().time)
                    return bad("keyframes go back in time: " + w[i]);
                keys.push_back(k);
            }
            if (keys.empty()) return bad("var without keyframes: " + w[1]);
            script.tracks[w[1]] = keys;
        } else if (kw == "wave") {
            Wave wave;
            if ((w.size() != 5 && w.size() != 6) || !validName(w[1]) ||
                !parseNumber(w[2], wave.base) || !parseNumber(w[3], wave.amplitude) ||
                !parseNumber(w[4], wave.period) || wave.period <= 0 ||
                (w.size() == 6 && !parseNumber(w[5], wave.phase)))
                return bad(
                    "wave needs a name, base, amplitude, a positive period and an optional phase");
            if (script.tracks.count(w[1]) || script.waves.count(w[1]))
                return bad("value defined twice: " + w[1]);
            script.waves[w[1]] = wave;
        } else {
            return bad("unknown line: " + kw);
        }
    }
    // The template is the only setting without a usable default; size, fps and duration fall back
    // to the values in MovieScript.
    if (script.templateFile.empty()) {
        if (error) *error = "no template line";
        return std::nullopt;
    }
    return script;
}

// Walks the template once, copying the text between placeholders and writing each value with four
// decimals: "x={{t}}" with t = 0.5 becomes "x=0.5000". The name between the braces has to match
// exactly, so "{{ t }}" with spaces counts as unknown.
std::optional<std::string> substitute(const std::string& templ,
                                      const std::map<std::string, double>& values,
                                      std::string* error) {
    std::string out;
    out.reserve(templ.size() + 256);
    size_t pos = 0;
    for (;;) {
        const size_t open = templ.find("{{", pos);
        if (open == std::string::npos) {
            out.append(templ, pos, std::string::npos);
            return out;
        }
        const size_t close = templ.find("}}", open + 2);
        if (close == std::string::npos) {
            if (error) *error = "unclosed {{ in the template";
            return std::nullopt;
        }
        const std::string name = templ.substr(open + 2, close - open - 2);
        auto it = values.find(name);
        if (it == values.end()) {
            if (error) *error = "the template names an unknown value: " + name;
            return std::nullopt;
        }
        char num[64];
        std::snprintf(num, sizeof num, "%.4f", it->second);
        out.append(templ, pos, open - pos);
        out += num;
        pos = close + 2;
    }
}

namespace {

std::string readFile(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    // Taken right after opening, so an empty file is fine and yields an empty string.
    ok = static_cast<bool>(in);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool hasEncoder(const std::string& name) {
    std::string out;
    if (runProgramCapture({"ffmpeg", "-hide_banner", "-loglevel", "error", "-encoders"}, out) != 0)
        return false;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string flags, encoder;
        // The encoder list has flags in its first column and the name in its second. Comparing the
        // whole word keeps libx264rgb from passing for libx264.
        if (words >> flags >> encoder && encoder == name) return true;
    }
    return false;
}

}  // namespace

bool renderMovie(const std::string& scriptPath, const std::string& workDir,
                 const std::string& outMp4, std::string* error) {
    bool ok = false;
    const std::string text = readFile(scriptPath, ok);
    if (!ok) {
        if (error) *error = scriptPath + ": cannot read";
        return false;
    }
    std::string why;
    auto script = parseMovieScript(text, &why);
    if (!script) {
        if (error) *error = scriptPath + ": " + why;
        return false;
    }
    const std::string templPath =
        (std::filesystem::path(scriptPath).parent_path() / script->templateFile).string();
    const std::string templ = readFile(templPath, ok);
    if (!ok) {
        if (error) *error = templPath + ": cannot read";
        return false;
    }
    std::error_code ec;
    // Frames left from an earlier, longer run would match the numbered pattern given to ffmpeg and
    // be added to the end of the movie. The folder is deleted with everything in it, so workDir
    // must hold nothing else.
    std::filesystem::remove_all(workDir, ec);
    if (!makeDirectories(workDir) ||
        !makeDirectories(std::filesystem::path(outMp4).parent_path().string())) {
        if (error) *error = workDir + ": cannot create the folder";
        return false;
    }
    const int frames = script->frameCount();
    std::vector<std::vector<std::string>> renders;
    for (int f = 0; f < frames; ++f) {
        // The time comes from the frame index instead of a running sum, so no rounding error
        // builds up: frame 45 at 30 fps is at 1.5 seconds.
        auto svg =
            substitute(templ, script->valuesAt(static_cast<double>(f) / script->fps, f), &why);
        if (!svg) {
            if (error) *error = templPath + ": " + why;
            return false;
        }
        char name[32];
        // This numbering has to agree with the f%05d.png pattern in the ffmpeg arguments below.
        std::snprintf(name, sizeof name, "/f%05d", f);
        const std::string svgPath = workDir + name + ".svg";
        if (!writeFileAtomically(svgPath, *svg)) {
            if (error) *error = svgPath + ": cannot write";
            return false;
        }
        // Keep svgPath as the last argument: the error message after the run takes it from back()
        // to name the frame.
        renders.push_back(
            {"rsvg-convert", "--format=png", "--output", workDir + name + ".png", svgPath});
    }
    // A few frames at a time: the build shares the machine with the compilers.
    if (const int bad = runPrograms(renders, 4); bad >= 0) {
        if (error) *error = renders[static_cast<size_t>(bad)].back() + ": rsvg-convert failed";
        return false;
    }
    // H.264 where the encoder is there (what players expect of an mp4), the plain mpeg4
    // encoder otherwise.
    std::vector<std::string> codec;
    if (hasEncoder("libx264")) {
        codec = {"-c:v", "libx264", "-preset", "medium", "-crf", "20", "-pix_fmt", "yuv420p"};
    } else {
        codec = {"-c:v", "mpeg4", "-q:v", "3", "-pix_fmt", "yuv420p"};
    }
    const std::string tmp = temporaryNameFor(outMp4);
    std::vector<std::string> argv{"ffmpeg",
                                  "-hide_banner",
                                  "-loglevel",
                                  "error",
                                  "-y",
                                  "-framerate",
                                  std::to_string(script->fps),
                                  "-i",
                                  workDir + "/f%05d.png"};
    argv.insert(argv.end(), codec.begin(), codec.end());
    argv.insert(argv.end(),
                {"-r", std::to_string(script->fps), "-movflags", "+faststart", "-f", "mp4", tmp});
    // The exit status decides whether the temporary file is committed or removed, so a failed
    // encode leaves an existing outMp4 untouched.
    const int rc = runProgram(argv);
    if (rc != 0) {
        std::filesystem::remove(tmp, ec);
        if (error)
            *error = outMp4 + ": ffmpeg failed (" +
                     (rc < 0 ? std::string("not runnable") : "exit " + std::to_string(rc)) + ")";
        return false;
    }
    if (!commitFile(tmp, outMp4)) {
        if (error) *error = outMp4 + ": cannot move the finished file into place";
        return false;
    }
    return true;
}

}  // namespace quorvel::assetpack
