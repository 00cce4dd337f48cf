// makeproblems: writes a problem file for the endgame problem window, from the games of a WTHOR
// folder or from seeded random play. See tools/problemmaker.h for what it poses.
#include "endgame/endgame.h"
#include "tools/problemmaker.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    TMakeOptions options;
    std::string error;
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!ParseMakeOptions(args, options, error)) {
        std::fprintf(stderr, "makeproblems: %s\n%s", error.c_str(), MakeOptionsUsage().c_str());
        return 2;
    }
    if (options.Help) {
        std::fputs(MakeOptionsUsage().c_str(), stdout);
        return 0;
    }
    // The search's board picture would bury the progress lines.
    endgame::SetDiagnosticOutput(nullptr);
    const TMakeProgress progress = [](int empties, int made, int wanted) {
        std::fprintf(stderr, "\r%2d empties: %d of %d", empties, made, wanted);
        if (made == wanted) std::fprintf(stderr, "\n");
    };
    TProblemSet set;
    const bool made = options.WthorFolder.empty()
                          ? MakeRandomProblems(options, set, error, progress)
                          : MakeWthorProblems(options, set, error, progress);
    if (!made) {
        std::fprintf(stderr, "makeproblems: %s\n", error.c_str());
        return 1;
    }
    for (int e = options.MinEmpties; e <= options.MaxEmpties; ++e) {
        const size_t n = set.Groups[e - TProblemHeader::MinEmpties].size();
        if (static_cast<int>(n) < options.CountOf(e))
            std::fprintf(stderr, "%2d empties: only %zu problems found\n", e, n);
    }
    if (!WriteProblemFile(options.Output, set)) {
        std::fprintf(stderr, "makeproblems: cannot write %s\n", options.Output.c_str());
        return 1;
    }
    return 0;
}
