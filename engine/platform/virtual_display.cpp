/*
 * Gives a process without an X display one of its own by starting an Xvfb server. Ensure forks the
 * server, reads the display number it reports through a pipe and puts it in DISPLAY, so it must
 * run before anything opens a display. It returns an empty string on success and the reason
 * otherwise. g_pid is set only once the server has reported, so Stop ends a server started here
 * and leaves an existing display alone.
 */
#include "engine/platform/virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

namespace engine {

namespace fs = std::filesystem;

namespace {
pid_t g_pid = -1;

bool HaveXvfb() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // With an error code, a directory that cannot be looked into counts as not holding the
        // server instead of throwing.
        std::error_code ec;
        if (!dir.empty() && fs::exists(fs::path(dir) / "Xvfb", ec)) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}
}  // namespace

bool VirtualDisplay::Started() {
    return g_pid > 0;
}

std::string VirtualDisplay::Ensure() {
    if (const char* d = std::getenv("DISPLAY"); d && *d) return {};
    if (!HaveXvfb()) return "no DISPLAY and no Xvfb installed (apt-get install xvfb)";
    // Xvfb picks a free display number itself and tells it through a pipe: no race with other
    // test processes starting servers at the same time.
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return "fork failed";
    }
    if (pid == 0) {
        // The server goes when we go, even if we are killed before Stop.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(fds[0]);
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            dup2(null, 2);
        }
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        // Reached only when the exec failed; _exit skips the exit handlers and buffered output
        // copied from the parent.
        _exit(127);
    }
    // With our copy of the write end closed, a server that dies makes read return 0 at once
    // instead of leaving us to wait out the 10 seconds.
    close(fds[1]);
    std::string number;
    for (int waited = 0; waited < 10000;) {
        pollfd p{fds[0], POLLIN, 0};
        int r = poll(&p, 1, 100);
        waited += 100;
        if (r > 0) {
            char buf[32];
            ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) break;  // the server exited
            number.append(buf, static_cast<size_t>(n));
            if (number.find('\n') != std::string::npos) break;
        }
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return "Xvfb did not start";
    }
    g_pid = pid;
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return {};
}

void VirtualDisplay::Stop() {
    if (g_pid <= 0) return;
    kill(g_pid, SIGTERM);
    // Waiting reaps the child, and clearing DISPLAY afterwards lets a later Ensure start a new
    // server.
    waitpid(g_pid, nullptr, 0);
    g_pid = -1;
    unsetenv("DISPLAY");
}

}  // namespace engine
