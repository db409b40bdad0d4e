#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli_commands.h"

namespace vantorel {

// One run of the command-line tool in process: its status and what it wrote.
struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

// `args` are the words after the program name; `input` is standard input.
inline CliRun Cli(const std::vector<std::string>& args, const std::string& input = {}) {
    std::istringstream in(input);
    std::ostringstream out, err;
    CliRun r;
    r.status = RunCli(args, in, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

// The whole of a file, and a file made of `text`.
inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
inline void WriteAll(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace vantorel
