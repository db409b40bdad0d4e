#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

// Reads the words of one command, in order, one at a time:
//
//     CliArgs args(words);
//     while (args.Next()) {
//         if (args.Flag("--all", all) || args.Value("--step", stepText)) continue;
//         args.Positional(file);
//     }
//     if (args.Problem()) ...
//
// An option with a value is "--name VALUE" or "--name=VALUE". The first
// problem ends the reading and is kept.
class CliArgs {
  public:
    explicit CliArgs(const std::vector<std::string>& words) : words_(words) {}

    // Steps to the next word; false at the end or once there is a problem.
    bool Next();
    const std::string& Word() const { return words_[index_]; }

    // The word is the option `name`: `on` is set.
    bool Flag(std::string_view name, bool& on);
    // The word is the option `name` with its value; a missing value is a
    // problem ("NAME needs a value").
    bool Value(std::string_view name, std::string& value);
    // A word that is no option names a file: it goes to `file` if that is
    // still empty. An unknown option or one name too many is a problem.
    void Positional(std::string& file);

    void Fail(std::string problem);
    const std::optional<std::string>& Problem() const { return problem_; }

  private:
    void Note(std::string_view name);

    const std::vector<std::string>& words_;
    size_t index_ = 0;
    bool started_ = false;
    std::optional<std::string> problem_;
};

// While one lives, every option name the readers of this thread are asked
// about is collected: run a command with an unknown word and `names` holds
// every option its parser accepts (the help is checked against it).
class NotedOptions {
  public:
    NotedOptions();
    ~NotedOptions();
    NotedOptions(const NotedOptions&) = delete;
    NotedOptions& operator=(const NotedOptions&) = delete;

    std::set<std::string> names;

  private:
    NotedOptions* previous_;
};

}  // namespace vantorel
