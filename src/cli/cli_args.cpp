/*
 * CliArgs walks one command's words with a single cursor. Next advances, Flag and Value test the
 * current word (Value may also take the next word), and Positional takes what is left. Fail keeps
 * only the first problem, after which Next returns false. Every option name tested is also
 * recorded in the innermost living NotedOptions of the thread.
 */
#include "cli_args.h"

namespace vantorel {

namespace {

// The top of a per-thread stack of NotedOptions, linked through previous_.
thread_local NotedOptions* noted = nullptr;

bool IsOption(const std::string& word) {
    // A lone "-" is no option, so it can name standard input.
    return word.size() > 1 && word[0] == '-';
}

}  // namespace

NotedOptions::NotedOptions() : previous_(noted) {
    noted = this;
}

NotedOptions::~NotedOptions() {
    noted = previous_;
}

void CliArgs::Note(std::string_view name) {
    if (noted != nullptr) noted->names.emplace(name);
}

bool CliArgs::Next() {
    if (problem_) return false;
    // The first call stays on word 0. When Value has moved the cursor onto a value, the next step
    // passes over it.
    if (started_) ++index_;
    started_ = true;
    return index_ < words_.size();
}

bool CliArgs::Flag(std::string_view name, bool& on) {
    Note(name);
    if (Word() != name) return false;
    on = true;
    return true;
}

bool CliArgs::Value(std::string_view name, std::string& value) {
    Note(name);
    const std::string& word = Word();
    if (word == name) {
        // A name given as the last word is a problem, yet still counts as taken, so it never
        // becomes a file name.
        if (index_ + 1 == words_.size()) {
            Fail(std::string(name) + " needs a value");
        } else {
            value = words_[++index_];
        }
        return true;
    }
    // The inline form applies only to names longer than two characters: "--step=3" gives "3", but
    // "-o=x" is not split.
    if (name.size() > 2 && word.size() > name.size() && word.compare(0, name.size(), name) == 0 &&
        word[name.size()] == '=') {
        value = word.substr(name.size() + 1);
        return true;
    }
    return false;
}

void CliArgs::Positional(std::string& file) {
    if (IsOption(Word())) {
        Fail("unknown option '" + Word() + "'");
    } else if (file.empty()) {
        file = Word();
    } else {
        // A second name is refused rather than replacing the first.
        Fail("more than one FILE given ('" + file + "' and '" + Word() + "')");
    }
}

void CliArgs::Fail(std::string problem) {
    if (!problem_) problem_ = std::move(problem);
}

}  // namespace vantorel
