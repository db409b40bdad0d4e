#include <iostream>
#include <string>
#include <vector>

#include "cli_commands.h"

#include "plot_command.h"

#if __has_include("render_command.h")
#include "render_command.h"
#define VANTOREL_CLI_HAS_RENDER 1
#endif

int main(int argc, char** argv) {
    using namespace vantorel;
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "plot")
        return RunPlotCommand(std::vector<std::string>(args.begin() + 1, args.end()), std::cout,
                              std::cerr);
    if (!args.empty() && args[0] == "render") {
#ifdef VANTOREL_CLI_HAS_RENDER
        return RunRenderCommand(std::vector<std::string>(args.begin() + 1, args.end()), std::cout,
                                std::cerr);
#else
        std::cerr << "vantorel-cli: render is not available in this build\n";
        return kExitUsage;
#endif
    }
    return RunCli(args, std::cin, std::cout, std::cerr);
}
