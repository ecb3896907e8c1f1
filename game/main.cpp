// The program's start-up: the desktop counterpart of the platform's native start-up hook. It
// reads the flags, prepares the configuration and the writable directory, brings up the host
// (window or headless frame) and hands the launch to the one GameApp.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/RandomSource.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/XdgDirectories.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/Host.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LabelGlyphCache.h"
#include "engine/scene/Scene.h"
#include "game/app/AppConfig.h"
#include "game/app/GameApp.h"
#include "game/app/GameConst.h"
#include "game/app/GameFlags.h"
#include "game/app/GameIdentity.h"
#include "game/app/GameRoutes.h"
#include "game/app/SceneSwitch.h"
#include "game/dev/AutoPlayDialogs.h"
#include "game/dev/PlaySceneLaunch.h"
#include "game/dev/SceneDump.h"
#include "game/dev/SceneRegistry.h"
#include "game/dev/ScreenDriver.h"
#include "game/net/Urls.h"
#include "game/platform/DesktopBridgeHost.h"
#include "game/platform/DesktopParloApp.h"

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

// The asset tree of a build (../assets) or of an installed prefix (../share/quorvel/assets).
std::string defaultAssetTree() {
    const std::string built = besideProgram("assets");
    std::error_code ec;
    if (std::filesystem::is_directory(built, ec)) return built;
    const std::string installed = besideProgram("share/quorvel/assets");
    return std::filesystem::is_directory(installed, ec) ? installed : built;
}

// The player's own configuration file in the configuration home ("" when there is none).
std::string userConfigFile() {
    const engine::XdgLookup home = engine::appConfigDirectory();
    return home.ok() ? home.path + "/quorvel.conf" : std::string();
}

}  // namespace

int main(int argc, char** argv) {
    engine::setAppIdentity(gameIdentity());
    const std::string program = argc > 0 && argv[0] ? argv[0] : "quorvel";
    const std::string usage =
        engine::commandLineUsage(program, gameFlagsUsage(SceneRegistry::instance().names()));
    engine::CommandLineResult parsed = engine::parseCommandLine(argc, argv);
    GameFlagsResult game;
    if (parsed.status == engine::CommandLineResult::Status::Run) {
        game = parseGameFlags(parsed.options.appArguments);
        if (!game.ok) {
            parsed.status = engine::CommandLineResult::Status::Error;
            parsed.error = game.error;
        }
    }
    switch (parsed.status) {
        case engine::CommandLineResult::Status::Help:
            std::fputs(usage.c_str(), stdout);
            return 0;
        case engine::CommandLineResult::Status::Version:
            std::fputs(engine::versionLine().c_str(), stdout);
            return 0;
        case engine::CommandLineResult::Status::Error:
            std::fprintf(stderr, "quorvel: %s\n%s", parsed.error.c_str(), usage.c_str());
            return parsed.exitCode();
        case engine::CommandLineResult::Status::Run:
            break;
    }
    const engine::CommandLineOptions& o = parsed.options;
    const GameFlags& g = game.flags;

    PlaySceneLaunch::configure(g.items, g.autoplay);
    AutoPlayDialogs::install(g.autoplay);
    ScreenDriver::install(g.autoplay, g.loops, g.items);
    const std::string& first = g.start;
    if (!first.empty() && !SceneRegistry::instance().contains(first)) {
        std::string known;
        for (const std::string& n : SceneRegistry::instance().names()) known += " " + n;
        std::fprintf(stderr, "quorvel: no scene named \"%s\"; known:%s\n", first.c_str(),
                     known.c_str());
        return 2;
    }

    // Without its asset tree the game can only show a black screen: say where it looked.
    const std::string assets = o.assetsDir.empty() ? defaultAssetTree() : o.assetsDir;
    if (std::string problem = engine::FileUtils::resourceRootProblem(
            assets, {"fonts/" + engine::appIdentity().fontFile});
        !problem.empty()) {
        std::fprintf(stderr, "quorvel: %s; give --assets DIR (the build's assets folder)\n",
                     problem.c_str());
        return 1;
    }
    // The settings and the database need a home; none is no reason to write elsewhere.
    if (o.dataDir.empty()) {
        if (engine::XdgLookup home = engine::appDataDirectory(); !home.ok()) {
            std::fprintf(stderr, "quorvel: %s; give --data-dir DIR\n", home.error.c_str());
            return 1;
        }
    }
    // A face named in the environment wins over the bundled one.
    if (const char* font = std::getenv("QUORVEL_FONT_FILE"); font && *font) {
        engine::LabelGlyphCache::getInstance().setDefaultFontFile(font);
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
        // The shipped file, then the player's own in the configuration home on top of it.
        AppConfig::instance().load(besideProgram("etc/quorvel.conf"));
        AppConfig::instance().load(userConfigFile());
    }
    GameConst::loadAddresses();
    Urls::loadFromConfig();

    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(assets);
    if (!o.dataDir.empty()) files->setWritablePath(o.dataDir);
    GameApp::prepareStorage(files->getWritablePath());
    if (o.seed) engine::RandomSource::instance().seed(*o.seed);
    if (o.now) engine::Clock::instance().pin(static_cast<double>(*o.now));

    engine::HostOptions hostOptions;
    hostOptions.headless = o.headless;
    hostOptions.frames = o.frames ? *o.frames : -1;
    hostOptions.dt = o.dt ? *o.dt : 0;
    hostOptions.screenshot = o.screenshot;
    hostOptions.renderer = o.renderer;
    hostOptions.frameWidth = static_cast<int>(GameApp::kDesignWidth);
    hostOptions.frameHeight = static_cast<int>(GameApp::kDesignHeight);
    hostOptions.minimumWindowWidth = GameApp::kNarrowestFrameWithPictures;
    hostOptions.windowIcon = files->fullPathForFilename("icon/quorvel.png");

    GameApp app;
    GameRoutes::fill(app.routes());
    PlaySceneLaunch::driveMenuPlays(app.routes());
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
        platform::DesktopParloApp::getInstance().install();
        if (host.init(app.surfaceAttributes())) status = host.run(app);
        if (!g.dumpScene.empty() && !SceneDump::writeRunningScene(g.dumpScene)) {
            std::fprintf(stderr, "quorvel: could not write the scene to %s\n", g.dumpScene.c_str());
            if (status == 0) status = 1;
        }
        // Scenes and cached pictures go before the renderer that owns their pixels.
        SceneSwitch::dropSwitchReference(engine::Director::getInstance()->getRunningScene());
        engine::Director::getInstance()->reset();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
    }
    return status;
}
