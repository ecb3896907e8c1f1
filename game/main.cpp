// The program's start-up: the desktop counterpart of the platform's native start-up hook.
// It reads the flags, brings up the host (window or headless frame) and launches the first
// scene through the director.
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/RandomSource.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/Host.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "game/app/SceneRegistry.h"
#include "game/play/PlaySceneLaunch.h"

namespace {

constexpr float kDesignWidth = 640;
constexpr float kDesignHeight = 960;
constexpr const char* kFirstScene = "sheet";

std::string defaultAssetDir() {
    // Beside the program: build/<preset>/bin/quorvel reads build/<preset>/assets.
    std::string base;
    if (char* p = SDL_GetBasePath()) {
        base = p;
        SDL_free(p);
    }
    std::error_code ec;
    auto dir = std::filesystem::weakly_canonical(std::filesystem::path(base) / ".." / "assets", ec);
    return ec ? base + "../assets" : dir.string();
}

// The launch until the game's own application object takes it over: resolution policy,
// resource set, search paths, the shared sheet, then the first scene.
class DesktopStartup : public engine::Application {
public:
    explicit DesktopStartup(std::string firstScene) : firstScene_(std::move(firstScene)) {}

    bool applicationDidFinishLaunching() override {
        engine::Director* director = engine::Director::getInstance();
        const engine::Size frame = director->getFrameSize();
        const int maxTexture = director->getRenderer()->maxTextureSize();

        const double ratio = static_cast<double>(frame.height) / frame.width;
        director->setDesignResolution(kDesignWidth, kDesignHeight,
                                      ratio > 1.55 ? engine::ResolutionPolicy::FixedWidth
                                                   : engine::ResolutionPolicy::ShowAll);

        engine::FileUtils* files = engine::FileUtils::getInstance();
        std::string set;
        if (frame.width > 900 && maxTexture > 4000) {
            set = "L";
            director->setContentScaleFactor(2048.0f / kDesignHeight);
        } else if (frame.width > 480) {
            set = "M";
            director->setContentScaleFactor(kDesignHeight / kDesignHeight);
        }
        if (!set.empty()) {
            files->addSearchPath(set);
            files->addSearchPath(set + "/BitmapFonts");
        }
        for (const char* p : {"csb", "fonts", "Particles", "sound/OGG/BGM", "sound/OGG/SE"}) {
            files->addSearchPath(p);
        }
        director->setAnimationInterval(static_cast<double>(1.0f / 60.0f));

        engine::TextureCache::getInstance()->addImage("Common.png");
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Common.plist",
                                                                        "Common.png");

        engine::Scene* scene = SceneRegistry::instance().create(firstScene_);
        if (!scene) {
            std::fprintf(stderr, "quorvel: scene \"%s\" could not be built\n", firstScene_.c_str());
            return false;
        }
        director->runWithScene(scene);
        return true;
    }

    void applicationDidEnterBackground() override {
        engine::Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        engine::Director::getInstance()->startAnimation();
    }

private:
    std::string firstScene_;
};

}  // namespace

int main(int argc, char** argv) {
    const std::string program = argc > 0 && argv[0] ? argv[0] : "quorvel";
    engine::CommandLineResult parsed = engine::parseCommandLine(argc, argv);
    if (parsed.status == engine::CommandLineResult::Status::Help) {
        std::fputs(engine::commandLineUsage(program).c_str(), stdout);
        return 0;
    }
    if (parsed.status == engine::CommandLineResult::Status::Error) {
        std::fprintf(stderr, "quorvel: %s\n%s", parsed.error.c_str(),
                     engine::commandLineUsage(program).c_str());
        return parsed.exitCode();
    }
    const engine::CommandLineOptions& o = parsed.options;

    PlaySceneLaunch::configure(o.items, o.autoplay);
    const std::string first = o.start.empty() ? kFirstScene : o.start;
    if (!SceneRegistry::instance().contains(first)) {
        std::string known;
        for (const std::string& n : SceneRegistry::instance().names()) known += " " + n;
        std::fprintf(stderr, "quorvel: no scene named \"%s\"; known:%s\n", first.c_str(),
                     known.c_str());
        return 2;
    }

    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(o.assetsDir.empty() ? defaultAssetDir() : o.assetsDir);
    if (!o.dataDir.empty()) files->setWritablePath(o.dataDir);
    if (o.seed) engine::RandomSource::instance().seed(*o.seed);
    if (o.now) engine::Clock::instance().pin(static_cast<double>(*o.now));

    engine::HostOptions hostOptions;
    hostOptions.headless = o.headless;
    hostOptions.frames = o.frames ? *o.frames : -1;
    hostOptions.dt = o.dt ? *o.dt : 0;
    hostOptions.screenshot = o.screenshot;
    hostOptions.frameWidth = static_cast<int>(kDesignWidth);
    hostOptions.frameHeight = static_cast<int>(kDesignHeight);

    DesktopStartup startup(first);
    int status = 1;
    {
        engine::Host host(hostOptions);
        if (host.init(startup.surfaceAttributes())) status = host.run(startup);
        // Scenes and cached pictures go before the renderer that owns their pixels.
        engine::Director::getInstance()->reset();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
    }
    return status;
}
