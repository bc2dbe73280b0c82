/*
 * Turns a key name into a press and release on its own X connection.
 */
#include "fake_keys.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
#include <cstdlib>

FakeKeys::FakeKeys() : display_(XOpenDisplay(nullptr)) {
  if (display_ == nullptr) {
    std::fprintf(stderr, "cannot open the display\n");
    std::exit(2);
  }
}

FakeKeys::~FakeKeys() { XCloseDisplay(display_); }

void FakeKeys::Press(const char* keysymName) {
  const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(keysymName));
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  // Xlib queues the two requests; unflushed, they could stay in its buffer while the caller waits
  // for their effect.
  XFlush(display_);
}
