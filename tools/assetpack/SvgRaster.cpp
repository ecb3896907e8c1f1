#include "tools/assetpack/SvgRaster.h"

#include <cstdio>
#include <filesystem>

#include "tools/assetpack/AtomicFile.h"
#include "tools/assetpack/Subprocess.h"

namespace quorvel::assetpack {

namespace {

std::string zoomArgument(double scale) {
    char zoom[64];
    std::snprintf(zoom, sizeof zoom, "--zoom=%.10g", scale);
    return zoom;
}

}  // namespace

Image rasteriseSvgToImage(const std::string& svg, double scale, std::string* error) {
    std::string png;
    const int rc =
        runProgramCapture({"rsvg-convert", "--format=png", zoomArgument(scale), svg}, png);
    if (rc != 0) {
        if (error)
            *error = svg + ": rsvg-convert failed (" +
                     (rc < 0 ? std::string("not runnable") : "exit " + std::to_string(rc)) + ")";
        return {};
    }
    Image image = decodePng(png, error);
    if (image.empty() && error) *error = svg + ": " + *error;
    return image;
}

bool rasteriseSvg(const std::string& svg, double scale, const std::string& png,
                  std::string* error) {
    const std::string tmp = temporaryNameFor(png);
    const int rc =
        runProgram({"rsvg-convert", "--format=png", zoomArgument(scale), "--output", tmp, svg});
    if (rc != 0) {
        std::error_code ec;
        std::filesystem::remove(tmp, ec);
        if (error)
            *error = svg + ": rsvg-convert failed (" +
                     (rc < 0 ? std::string("not runnable") : "exit " + std::to_string(rc)) + ")";
        return false;
    }
    if (!commitFile(tmp, png)) {
        if (error) *error = png + ": cannot move the finished file into place";
        return false;
    }
    return true;
}

}  // namespace quorvel::assetpack
