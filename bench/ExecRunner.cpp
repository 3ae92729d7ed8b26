// Starts a program several times and reports medians: the time from just
// before exec to the moment the program prints on its first output line (or
// to its exit with --until-exit), and its peak resident memory.
// Usage: bench_exec <runs> [--until-exit] program [args...]
// Prints "<median ms> <median peak kB> <rest of the first run's output>".
#include "bench/MonotonicClock.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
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

Run RunOnce(char** command, bool untilExit) {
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
        execvp(command[0], command);
        std::perror(command[0]);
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
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", command[0]);
        std::exit(1);
    }
    const std::int64_t marked = untilExit ? end : std::atoll(run.output.c_str());
    run.milliseconds = (marked - start) / 1e6;
    run.peakKilobytes = usage.ru_maxrss;
    return run;
}

template <class T> T Median(std::vector<T> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s runs [--until-exit] program [args...]\n", argv[0]);
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    int first = 2;
    const bool untilExit = std::strcmp(argv[first], "--until-exit") == 0;
    if (untilExit) {
        ++first;
    }
    std::vector<double> times;
    std::vector<long> peaks;
    std::string firstOutput;
    for (int i = 0; i < runs; ++i) {
        Run run = RunOnce(argv + first, untilExit);
        times.push_back(run.milliseconds);
        peaks.push_back(run.peakKilobytes);
        if (i == 0) {
            firstOutput = run.output;
        }
    }
    std::string rest;
    if (!untilExit) {
        const auto lineEnd = firstOutput.find('\n');
        rest = lineEnd == std::string::npos ? "" : firstOutput.substr(lineEnd + 1);
        std::replace(rest.begin(), rest.end(), '\n', ' ');
    }
    std::printf("%.3f %ld %s\n", Median(times), Median(peaks), rest.c_str());
    return 0;
}
