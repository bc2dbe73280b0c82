// The connection to the display at both ends of the run: a display that
// cannot be opened at start-up, and an X server that goes away while the
// calculator runs (as at the end of a session).
#pragma once

class QGuiApplication;

namespace zarn {

// Called around the creation of the application object. Qt's messages are
// held back in between and passed on at the end; should Qt's platform fail to
// start (no display, a wrong DISPLAY), which Qt reports as fatal and answers
// with an abort, the process instead prints one line naming the display,
//   zarn-calculator: cannot open display ":7"
// and ends with exit code 1.
void BeginOpeningDisplay();
void EndOpeningDisplay();

// Lives while the event loop runs. Qt's X11 platform ends the process with
// exit code 1 from inside the loop when the connection to the X server
// breaks; while this object lives, that end gives exit code 0, as the
// session's end does by any other way.
class TDisplayLossEndsCleanly {
public:
  explicit TDisplayLossEndsCleanly(const QGuiApplication& application);
  ~TDisplayLossEndsCleanly();
  TDisplayLossEndsCleanly(const TDisplayLossEndsCleanly&) = delete;
  TDisplayLossEndsCleanly& operator=(const TDisplayLossEndsCleanly&) = delete;
};

}  // namespace zarn
