/*
 * Parses the game's own command-line flags and writes their usage text. The parser stops at the
 * first bad argument and reports it in the result instead of ending the program, so a caller has
 * to look at `ok` before using the flags.
 */
#include "game/app/GameFlags.h"

#include "engine/platform/CommandLine.h"

GameFlagsResult parseGameFlags(const std::vector<std::string>& args) {
    GameFlagsResult r;
    // Returns a copy of the result, which still holds the flags read before the failure.
    auto fail = [&r](std::string message) {
        r.ok = false;
        r.error = std::move(message);
        return r;
    };
    engine::AppFlagReader reader(args);
    std::string error;
    while (reader.next()) {
        const std::string& name = reader.name();
        if (name == "--autoplay") {
            if (!reader.noValue(error)) return fail(error);
            r.flags.autoplay = true;
        } else if (name == "--start") {
            if (!reader.value(r.flags.start, error)) return fail(error);
        } else if (name == "--items") {
            if (!reader.value(r.flags.items, error)) return fail(error);
        } else if (name == "--loops") {
            std::string text;
            if (!reader.value(text, error)) return fail(error);
            int n = 0;
            for (char c : text) {
                // The limit is tested before the next digit is added, which keeps n far from
                // overflow: 1000009 is the largest count accepted, and a sign or a space is
                // refused like any other non-digit.
                if (c < '0' || c > '9' || n > 100000) return fail("--loops takes a count of plays");
                n = n * 10 + (c - '0');
            }
            // Zero is refused because 0 in GameFlags::loops already means never ending.
            if (text.empty() || n < 1) return fail("--loops takes a count of plays");
            r.flags.loops = n;
        } else if (name == "--dump-scene") {
            if (!reader.value(r.flags.dumpScene, error)) return fail(error);
        } else {
            return fail("unknown argument: " + name);
        }
    }
    return r;
}

std::string gameFlagsUsage(const std::vector<std::string>& sceneNames) {
    std::string names;
    std::string line = "                       ";
    for (const std::string& n : sceneNames) {
        // Wraps at 92 columns, the separating space included: a name of 10 characters still joins
        // a line of 81, but not one of 82.
        if (line.size() + n.size() + 1 > 92) {
            names += line + "\n";
            line = "                       ";
        }
        line += " " + n;
    }
    if (!sceneNames.empty()) names += line + "\n";
    return "  --start NAME       open a named scene directly; the names:\n" + names +
           "  --items LIST       items for a play opened with --start play (\"0,5\")\n"
           "  --autoplay         the bot plays through touches (the screens, then the play)\n"
           "  --loops N          with --autoplay: end the program after N plays\n"
           "  --dump-scene PATH  at exit, the running scene's visible node tree as text\n";
}
