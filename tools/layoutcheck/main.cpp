// quorvel-layoutcheck ASSET_ROOT: validates every layout file under ASSET_ROOT/csb against the
// pictures and fonts of the tree. Prints each problem and exits 1 when there is any, so the
// build stops before a screen could come up broken.
#include <cstdio>

#include "engine/layout/LayoutChecker.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: quorvel-layoutcheck ASSET_ROOT\n");
        return 2;
    }
    engine::LayoutChecker checker(argv[1]);
    int files = 0;
    auto problems = checker.checkAll(&files);
    for (const auto& p : problems) std::fprintf(stderr, "layoutcheck: error: %s\n", p.c_str());
    if (!problems.empty()) {
        std::fprintf(stderr, "layoutcheck: %zu problem(s) in the layouts under %s/csb\n",
                     problems.size(), argv[1]);
        return 1;
    }
    std::printf("layoutcheck: %d layout file(s) OK\n", files);
    return 0;
}
