// Starts a program on $DISPLAY and waits for its window to be mapped; then
// prints the milliseconds from the launch to the MapNotify of the first
// top-level window, and the program's resident memory in KiB a moment after
// (once it has drawn), and ends the program.
//
//   map_timer SETTLE_MS PROGRAM [ARGUMENTS...]
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

double Milliseconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

long ResidentKibibytes(pid_t pid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/status", static_cast<int>(pid));
  FILE* status = std::fopen(path, "r");
  if (status == nullptr) return -1;
  char line[256];
  long kib = -1;
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::strncmp(line, "VmRSS:", 6) == 0) kib = std::strtol(line + 6, nullptr, 10);
  }
  std::fclose(status);
  return kib;
}

void End(pid_t pid) {
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: map_timer SETTLE_MS PROGRAM [ARGUMENTS...]\n");
    return 2;
  }
  const int settleMs = std::atoi(argv[1]);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "map_timer: cannot open the display\n");
    return 2;
  }
  // Every window mapped as a child of the root, that is every top-level one.
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);

  const double launch = Milliseconds();
  const pid_t pid = fork();
  if (pid == 0) {
    close(ConnectionNumber(display));
    execvp(argv[2], argv + 2);
    _exit(127);
  }

  double mapped = -1.0;
  while (mapped < 0.0) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && mapped < 0.0) mapped = Milliseconds();
    }
    if (mapped >= 0.0) break;
    pollfd connection = {ConnectionNumber(display), POLLIN, 0};
    if (poll(&connection, 1, 20000) <= 0) {
      std::fprintf(stderr, "map_timer: no window within 20 s\n");
      End(pid);
      return 1;
    }
  }
  usleep(static_cast<useconds_t>(settleMs) * 1000);
  const long kib = ResidentKibibytes(pid);
  End(pid);
  XCloseDisplay(display);
  std::printf("%.1f %ld\n", mapped - launch, kib);
  return 0;
}
