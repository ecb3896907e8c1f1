// The program's start-up: the desktop counterpart of the platform's native start-up hook. It
// reads the flags, prepares the configuration and the writable directory, brings up the host
// (window or headless frame) and hands the launch to the one GameApp.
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
#include "game/app/AppConfig.h"
#include "game/app/GameApp.h"
#include "game/app/GameConst.h"
#include "game/app/GameRoutes.h"
#include "game/app/SceneSwitch.h"
#include "game/dev/AutoPlayDialogs.h"
#include "game/dev/PlaySceneLaunch.h"
#include "game/dev/SceneRegistry.h"
#include "game/net/Urls.h"
#include "game/platform/DesktopBridgeHost.h"

namespace {

// A folder beside the program's own: build/<preset>/bin/quorvel reads build/<preset>/assets
// and build/<preset>/etc.
std::string besideProgram(const char* relative) {
    std::string base;
    if (char* p = SDL_GetBasePath()) {
        base = p;
        SDL_free(p);
    }
    std::error_code ec;
    auto dir = std::filesystem::weakly_canonical(std::filesystem::path(base) / ".." / relative, ec);
    return ec ? base + "../" + relative : dir.string();
}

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
    AutoPlayDialogs::install(o.autoplay);
    const std::string& first = o.start;
    if (!first.empty() && !SceneRegistry::instance().contains(first)) {
        std::string known;
        for (const std::string& n : SceneRegistry::instance().names()) known += " " + n;
        std::fprintf(stderr, "quorvel: no scene named \"%s\"; known:%s\n", first.c_str(),
                     known.c_str());
        return 2;
    }

    // A configuration file named on the command line must be there; the default one beside
    // the program may be missing (the built-in defaults and the environment then apply).
    if (!o.configFile.empty()) {
        if (!AppConfig::instance().load(o.configFile)) {
            std::fprintf(stderr, "quorvel: cannot read the configuration file %s\n",
                         o.configFile.c_str());
            return 2;
        }
    } else {
        AppConfig::instance().load(besideProgram("etc/quorvel.conf"));
    }
    GameConst::loadAddresses();
    Urls::loadFromConfig();

    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(o.assetsDir.empty() ? besideProgram("assets") : o.assetsDir);
    if (!o.dataDir.empty()) files->setWritablePath(o.dataDir);
    GameApp::prepareStorage(files->getWritablePath());
    if (o.seed) engine::RandomSource::instance().seed(*o.seed);
    if (o.now) engine::Clock::instance().pin(static_cast<double>(*o.now));

    engine::HostOptions hostOptions;
    hostOptions.headless = o.headless;
    hostOptions.frames = o.frames ? *o.frames : -1;
    hostOptions.dt = o.dt ? *o.dt : 0;
    hostOptions.screenshot = o.screenshot;
    hostOptions.frameWidth = static_cast<int>(GameApp::kDesignWidth);
    hostOptions.frameHeight = static_cast<int>(GameApp::kDesignHeight);
    hostOptions.minimumWindowWidth = GameApp::kNarrowestFrameWithPictures;
    hostOptions.title = GameApp::kWindowTitle;

    GameApp app;
    GameRoutes::fill(app.routes());
    // Without --start the application begins with its own first scene, the opening.
    if (!first.empty()) {
        app.setFirstScene(
            [first, &app] { return SceneRegistry::instance().create(first, app.routes()); });
    }
    int status = 1;
    {
        engine::Host host(hostOptions);
        // The desktop stands in for the platform's side of the bridge calls.
        platform::DesktopBridgeHost::getInstance().install();
        if (host.init(app.surfaceAttributes())) status = host.run(app);
        // Scenes and cached pictures go before the renderer that owns their pixels.
        SceneSwitch::dropSwitchReference(engine::Director::getInstance()->getRunningScene());
        engine::Director::getInstance()->reset();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
    }
    return status;
}
