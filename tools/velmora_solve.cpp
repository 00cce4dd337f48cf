// velmora-solve: the exact solver on the command line. See tools/solvetool.h and README.md.
#include "tools/solvetool.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return RunSolveTool(args, std::cin, std::cout, std::cerr);
}
