// The end of the process on SIGTERM, SIGINT and SIGHUP (the session ending,
// Ctrl+C in a terminal, a closed terminal): the event loop stops as when the
// window closes, so start-up's end runs and the exit code is 0, also while an
// error box is up.
#pragma once

namespace zarn {

// Catches the three signals from now on. The handler only writes a byte to a
// pipe; a signal that comes before the loop watches the pipe waits there.
// A signal that was ignored when the process started (nohup, a background job
// of a script) stays ignored. Called once, before the application object
// exists, so that start-up is covered too.
void CatchTerminationSignals();

// Has the event loop watch that pipe and answer a caught signal by quitting
// every running loop. Needs the application object.
void QuitLoopOnTerminationSignals();

}  // namespace zarn
