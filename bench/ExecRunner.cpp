// Starts several programs in interleaved rounds, rotating their order each
// round so that none always runs first (on a cold cache) or last, and prints
// one line per run:
//   <name> <round> <ms> <peak kB> <the program's further output>
// where ms runs from just before exec to the moment the program prints as its
// first output line (or to its exit with --until-exit), and peak kB is its
// peak resident memory. One round before the first is run and not printed.
// Usage: bench_exec <rounds> [--until-exit] -- name program [args...] [-- name program ...]
#include "bench/MonotonicClock.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
// A run that takes longer has hung (a window that never shows, say); the
// alarm outlives exec and ends it, so the benchmark fails instead of waiting.
constexpr unsigned kRunLimitSeconds = 60;

struct Command {
    std::string name;
    std::vector<char*> argv;
};

struct Run {
    double milliseconds = 0;
    long peakKilobytes = 0;
    std::string output;
};

std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t count;
    while ((count = read(fd, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(count));
    }
    return text;
}

Run RunOnce(const Command& command, bool untilExit) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    const std::int64_t start = MonotonicNanoseconds();
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        alarm(kRunLimitSeconds);
        execvp(command.argv[0], command.argv.data());
        std::perror(command.argv[0]);
        _exit(127);
    }
    close(pipeFds[1]);
    Run run;
    run.output = ReadAll(pipeFds[0]);
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const std::int64_t end = MonotonicNanoseconds();
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) {
        std::fprintf(stderr, "%s took over %u s\n", command.argv[0], kRunLimitSeconds);
        std::exit(1);
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", command.argv[0]);
        std::exit(1);
    }
    const std::int64_t marked = untilExit ? end : std::atoll(run.output.c_str());
    run.milliseconds = (marked - start) / 1e6;
    run.peakKilobytes = usage.ru_maxrss;
    return run;
}

// Everything after the first line, on one line.
std::string FurtherOutput(const std::string& output, bool untilExit) {
    if (untilExit) {
        return output;
    }
    const auto lineEnd = output.find('\n');
    return lineEnd == std::string::npos ? std::string() : output.substr(lineEnd + 1);
}

std::vector<Command> ParseCommands(int argc, char** argv, int first) {
    std::vector<Command> commands;
    for (int i = first; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            if (i + 1 >= argc) {
                break;
            }
            commands.push_back({argv[i + 1], {}});
            ++i;
        } else if (!commands.empty()) {
            commands.back().argv.push_back(argv[i]);
        }
    }
    for (Command& command : commands) {
        command.argv.push_back(nullptr);
    }
    std::erase_if(commands, [](const Command& command) { return command.argv.size() < 2; });
    return commands;
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s rounds [--until-exit] -- name program [args...] ...\n",
                     argv[0]);
        return 2;
    }
    const int rounds = std::max(1, std::atoi(argv[1]));
    const bool untilExit = std::strcmp(argv[2], "--until-exit") == 0;
    const std::vector<Command> commands = ParseCommands(argc, argv, untilExit ? 3 : 2);
    if (commands.empty()) {
        std::fprintf(stderr, "no command given\n");
        return 2;
    }
    const std::size_t count = commands.size();
    for (int round = 0; round <= rounds; ++round) {
        for (std::size_t i = 0; i < count; ++i) {
            const Command& command = commands[(i + static_cast<std::size_t>(round)) % count];
            Run run = RunOnce(command, untilExit);
            if (round == 0) {
                continue;
            }
            std::string rest = FurtherOutput(run.output, untilExit);
            std::replace(rest.begin(), rest.end(), '\n', ' ');
            std::printf("%s %d %.3f %ld %s\n", command.name.c_str(), round, run.milliseconds,
                        run.peakKilobytes, rest.c_str());
            std::fflush(stdout);
        }
    }
    return 0;
}
