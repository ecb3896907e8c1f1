#pragma once
// A movie is an SVG template plus a script of animated values. Each frame substitutes the
// values at its time into the template's {{name}} placeholders; the frames are rendered by
// rsvg-convert and encoded by ffmpeg. Script lines (a word starting with `#` begins a comment):
//   size W H              frame size in pixels (also the template's own size)
//   fps N                 frames per second
//   duration S            length in seconds
//   template FILE         the SVG template, relative to the script's folder
//   var NAME t:v [EASE] t:v [EASE] t:v ...   keyframes; EASE shapes the segment after it is
//                         named (linear when absent); constant before the first and after the last
//                         key
//   wave NAME BASE AMPLITUDE PERIOD [PHASE]  BASE + AMPLITUDE * sin(2 pi (t / PERIOD + PHASE))
// Built-in values: t (seconds) and frame (index from 0).
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::assetpack {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    OutCubic,
    InOutSine,
    OutBack,
    OutBounce,
    Step
};

struct Keyframe {
    double time = 0;
    double value = 0;
    Ease ease = Ease::Linear;  // shape of the segment from this key to the next
};

struct Wave {
    double base = 0, amplitude = 0, period = 1, phase = 0;
};

struct MovieScript {
    int width = 640;
    int height = 960;
    int fps = 30;
    double duration = 4;
    std::string templateFile;
    std::map<std::string, std::vector<Keyframe>> tracks;
    std::map<std::string, Wave> waves;

    int frameCount() const;
    // Every value at time t, built-ins included.
    std::map<std::string, double> valuesAt(double t, int frame) const;
};

std::optional<MovieScript> parseMovieScript(const std::string& text, std::string* error);

double applyEase(Ease ease, double x);

// Replaces each {{name}} in `templ` with its value; fails (with `error`) on an unknown name
// or an unclosed placeholder, so a typo in the art stops the build instead of drawing garbage.
std::optional<std::string> substitute(const std::string& templ,
                                      const std::map<std::string, double>& values,
                                      std::string* error);

// Renders the whole movie into `outMp4`, using `workDir` for the frames.
bool renderMovie(const std::string& scriptPath, const std::string& workDir,
                 const std::string& outMp4, std::string* error);

}  // namespace quorvel::assetpack
