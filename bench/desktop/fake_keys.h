// Key presses sent through the X server as a keyboard's are (XTest), kept
// apart from Qt's headers, which Xlib's macros break.
#pragma once

class FakeKeys {
public:
  // Opens $DISPLAY; ends the program when it cannot.
  FakeKeys();
  ~FakeKeys();
  FakeKeys(const FakeKeys&) = delete;
  FakeKeys& operator=(const FakeKeys&) = delete;

  // Presses and releases the key of an X keysym name ("Return", "Tab").
  void Press(const char* keysymName);

private:
  struct _XDisplay* display_;
};
