/*
 * Spawns a child with its two output streams on pipes, reads both to the end, then reaps it and
 * translates its wait status. The parent must drop its own write ends before reading, or end of
 * file would never come, and it waits only after reading, since a child blocked on a full pipe
 * cannot exit. RunProcess merges the environments and leaves the rest to
 * RunProcessWithEnvironment.
 */
#include "run_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace kalmir::test {
namespace {

// Takes the error number from the return value, where the posix_spawn functions put it, not from
// errno.
void Check(int rc, const char* what) {
    if (rc != 0) throw std::runtime_error(std::string(what) + ": " + std::strerror(rc));
}

// The pointers reach into `strings`, which must outlive them unchanged; the null at the end
// terminates argv and envp.
std::vector<char*> CStrings(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

std::string NameOf(const std::string& assignment) { return assignment.substr(0, assignment.find('=')); }

}  // namespace

ProcessResult RunProcessWithEnvironment(const std::string& program, const std::vector<std::string>& args,
                                        const std::vector<std::string>& environment) {
    int outPipe[2];
    int errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0)
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    posix_spawn_file_actions_t actions;
    Check(posix_spawn_file_actions_init(&actions), "posix_spawn_file_actions_init");
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    // The child performs these actions in the order added, so the pipe ends are closed after their
    // duplicates exist.
    for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) posix_spawn_file_actions_addclose(&actions, fd);

    std::vector<std::string> argvStrings{program};
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    std::vector<std::string> envStrings = environment;
    std::vector<char*> argv = CStrings(argvStrings);
    std::vector<char*> envp = CStrings(envStrings);

    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(outPipe[1]);
    close(errPipe[1]);
    if (spawned != 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        Check(spawned, "posix_spawn");
    }

    // Both pipes are drained together, so a child that fills one cannot block on it.
    ProcessResult result;
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open = 2;
    while (open > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            // A finished pipe has fd -1, which poll skips, while the other is still read. A
            // hang-up also goes on to read, which returns any bytes left before 0.
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Exit code 3 gives status 3 and signal 0; death by SIGKILL leaves status at -1 and sets
    // signal to 9.
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    else if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    return result;
}

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& extra) {
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        bool replaced = false;
        // Whole names are compared: HOME=/b in `extra` drops an inherited HOME=/a but keeps
        // HOMEDIR=/c.
        for (const auto& x : extra) replaced = replaced || NameOf(x) == NameOf(entry);
        if (!replaced) environment.push_back(entry);
    }
    environment.insert(environment.end(), extra.begin(), extra.end());
    return RunProcessWithEnvironment(program, args, environment);
}

}  // namespace kalmir::test
