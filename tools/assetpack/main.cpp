// quorvel-assetpack: one asset build step per invocation, called by the build's custom commands.
//   sheet   --name NAME --scale S --out-dir DIR SVG...   one sprite sheet (NAME.png + NAME.plist)
//   picture --scale S --out PNG SVG                      one single picture
//   sound   --out OGG RECIPE                             one sound from its sox recipe
//   movie   --out MP4 --work-dir DIR SCRIPT              the movie from its script and SVG template
//   font    --out FILE FAMILY...                         copies the first installed font family
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/assetpack/AtomicFile.h"
#include "tools/assetpack/FontLocator.h"
#include "tools/assetpack/MovieScript.h"
#include "tools/assetpack/SoundRecipe.h"
#include "tools/assetpack/SpriteSheet.h"
#include "tools/assetpack/SvgRaster.h"

namespace fs = std::filesystem;
using namespace quorvel::assetpack;

namespace {

struct Args {
    std::map<std::string, std::string> options;
    std::vector<std::string> inputs;
};

bool parseArgs(int argc, char** argv, Args& args) {
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a.rfind("--", 0) == 0) {
            if (i + 1 >= argc) return false;
            args.options[a.substr(2)] = argv[++i];
        } else {
            args.inputs.push_back(a);
        }
    }
    return true;
}

int failWith(const std::string& message) {
    std::fprintf(stderr, "quorvel-assetpack: %s\n", message.c_str());
    return 1;
}

bool readScale(const Args& args, double& scale) {
    auto it = args.options.find("scale");
    if (it == args.options.end()) return false;
    char* end = nullptr;
    scale = std::strtod(it->second.c_str(), &end);
    return end != it->second.c_str() && *end == '\0' && scale > 0 && scale <= 16;
}

int buildSheetCommand(const Args& args) {
    double scale = 0;
    if (!args.options.count("name") || !args.options.count("out-dir") || !readScale(args, scale))
        return failWith("sheet needs --name, --scale and --out-dir");
    std::vector<NamedImage> pictures;
    for (const auto& svg : args.inputs) {
        std::string error;
        Image image = rasteriseSvgToImage(svg, scale, &error);
        if (image.empty()) return failWith(error);
        pictures.push_back({fs::path(svg).stem().string() + ".png", std::move(image)});
    }
    auto sheet = buildSheet(pictures);
    if (!sheet)
        return failWith("sheet " + args.options.at("name") +
                        ": frames do not fit into 4096 x 4096 or share a name");
    std::string error;
    if (!writeSheet(*sheet, args.options.at("out-dir"), args.options.at("name"), &error))
        return failWith(error);
    return 0;
}

int buildPictureCommand(const Args& args) {
    double scale = 0;
    if (!args.options.count("out") || args.inputs.size() != 1 || !readScale(args, scale))
        return failWith("picture needs --scale, --out and one SVG");
    const std::string& out = args.options.at("out");
    std::string error;
    if (!makeDirectories(fs::path(out).parent_path().string()))
        return failWith(out + ": cannot create its folder");
    if (!rasteriseSvg(args.inputs[0], scale, out, &error)) return failWith(error);
    return 0;
}

int buildSoundCommand(const Args& args) {
    if (!args.options.count("out") || args.inputs.size() != 1)
        return failWith("sound needs --out and one recipe");
    std::string error;
    if (!renderSound(args.inputs[0], args.options.at("out"), &error)) return failWith(error);
    return 0;
}

int buildMovieCommand(const Args& args) {
    if (!args.options.count("out") || !args.options.count("work-dir") || args.inputs.size() != 1)
        return failWith("movie needs --out, --work-dir and one script");
    std::string error;
    if (!renderMovie(args.inputs[0], args.options.at("work-dir"), args.options.at("out"), &error))
        return failWith(error);
    return 0;
}

int buildFontCommand(const Args& args) {
    if (!args.options.count("out") || args.inputs.empty())
        return failWith("font needs --out and font family names");
    std::string family;
    const std::string file = locateFontFile(args.inputs, &family);
    if (file.empty()) {
        std::string names;
        for (const auto& f : args.inputs) names += (names.empty() ? "" : ", ") + f;
        return failWith("no rounded Japanese font is installed (looked for: " + names +
                        "); install fonts-motoya-l-maruberi or fonts-mplus (scripts/setup does)");
    }
    const std::string& out = args.options.at("out");
    if (!makeDirectories(fs::path(out).parent_path().string()))
        return failWith(out + ": cannot create its folder");
    const std::string tmp = temporaryNameFor(out);
    std::error_code ec;
    fs::copy_file(file, tmp, fs::copy_options::overwrite_existing, ec);
    if (ec || !commitFile(tmp, out)) return failWith(out + ": cannot copy " + file);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Args args;
    if (argc < 2 || !parseArgs(argc, argv, args))
        return failWith("usage: quorvel-assetpack sheet|picture|sound|movie|font ...");
    const std::string command = argv[1];
    if (command == "sheet") return buildSheetCommand(args);
    if (command == "picture") return buildPictureCommand(args);
    if (command == "sound") return buildSoundCommand(args);
    if (command == "movie") return buildMovieCommand(args);
    if (command == "font") return buildFontCommand(args);
    return failWith("unknown command " + command);
}
