#include "tools/assetpack/SoundRecipe.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/assetpack/AtomicFile.h"
#include "tools/assetpack/Subprocess.h"

namespace quorvel::assetpack {

std::vector<std::string> parseSoundRecipe(const std::string& text) {
    std::vector<std::string> tokens;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // A comment starts with a word that begins with '#'; inside a word it is a sharp (F#5).
        std::istringstream words(line);
        std::string w;
        while (words >> w) {
            if (w[0] == '#') break;
            tokens.push_back(w);
        }
    }
    return tokens;
}

bool renderSound(const std::string& recipePath, const std::string& outOgg, std::string* error) {
    std::ifstream in(recipePath, std::ios::binary);
    if (!in) {
        if (error) *error = recipePath + ": cannot read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const auto tokens = parseSoundRecipe(text.str());
    if (tokens.empty()) {
        if (error) *error = recipePath + ": empty recipe";
        return false;
    }
    if (!makeDirectories(std::filesystem::path(outOgg).parent_path().string())) {
        if (error) *error = outOgg + ": cannot create its folder";
        return false;
    }
    const std::string tmp = temporaryNameFor(outOgg);
    std::vector<std::string> argv{"sox", "-q", "-n", "-r", "44100", "-c", "1", "-C", "5", tmp};
    argv.insert(argv.end(), tokens.begin(), tokens.end());
    const int rc = runProgram(argv);
    if (rc != 0) {
        std::error_code ec;
        std::filesystem::remove(tmp, ec);
        if (error)
            *error = recipePath + ": sox failed (" +
                     (rc < 0 ? std::string("not runnable") : "exit " + std::to_string(rc)) + ")";
        return false;
    }
    if (!commitFile(tmp, outOgg)) {
        if (error) *error = outOgg + ": cannot move the finished file into place";
        return false;
    }
    return true;
}

}  // namespace quorvel::assetpack
