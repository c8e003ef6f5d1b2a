// tg_measure_process COMMAND [ARG...]: runs COMMAND with its output dropped and prints one line,
// "WALL_US PEAK_KB STATUS": the microseconds from just before its start until it was reaped,
// its largest resident set as the kernel counted it, and its wait status.
//
// A child's peak counts the memory it shared with its parent until it started the command, so a
// large parent would stand in for a small command. This launcher is small and starts the
// command itself: what it adds to the command's peak is its own few hundred kilobytes.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

extern char** environ;

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: tg_measure_process COMMAND [ARG...]\n");
        return 2;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int error = posix_spawn(&pid, argv[1], &actions, nullptr, argv + 1, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        std::fprintf(stderr, "%s: %s\n", argv[1], std::strerror(error));
        return 1;
    }
    int status = 0;
    rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid)
        return 1;
    const auto wall = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    std::printf("%lld %ld %d\n", static_cast<long long>(wall.count()), usage.ru_maxrss, status);
    return 0;
}
