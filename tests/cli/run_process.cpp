/*
 * Runs a program in a forked child and returns its exit status and output. Both output streams go
 * to temporary files, which are read after the child has ended and then removed. Unlike a pipe, a
 * file cannot fill up and block the child while the parent waits.
 */
#include "run_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

extern char** environ;

namespace kalmir::test {
namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& env) {
    char outName[] = "/tmp/kalmir-test-out-XXXXXX";
    char errName[] = "/tmp/kalmir-test-err-XXXXXX";
    const int outFd = mkstemp(outName);
    const int errFd = mkstemp(errName);
    ProcessResult result;
    if (outFd < 0 || errFd < 0) return result;

    const pid_t pid = fork();
    if (pid == 0) {
        const int in = open("/dev/null", O_RDONLY);
        dup2(in, 0);
        dup2(outFd, 1);
        dup2(errFd, 2);
        // putenv keeps the pointer itself; the strings in env live until execv replaces the
        // process.
        for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached only if execv fails; _exit skips the exit handlers and buffers copied from the
        // parent.
        _exit(127);
    }
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.status = WEXITSTATUS(status);
    close(outFd);
    close(errFd);
    result.out = ReadAll(outName);
    result.err = ReadAll(errName);
    std::remove(outName);
    std::remove(errName);
    return result;
}

}  // namespace kalmir::test
