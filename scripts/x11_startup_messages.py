#!/usr/bin/env python3
"""Prints the X startup-notification messages sent to the root window, one a
line ("remove: ID=..."), as a launcher's busy cursor or task bar sees them:
each message comes as a _NET_STARTUP_INFO_BEGIN client message followed by
_NET_STARTUP_INFO ones, 20 bytes each, up to a NUL byte. Prints "ready" once
it listens, and ends after SECONDS.

    x11_startup_messages.py SECONDS
"""
import ctypes
import ctypes.util
import sys
import time

from xlib_events import ClientMessage, XEvent

PropertyChangeMask = 1 << 22


def main():
    seconds = float(sys.argv[1])
    x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    x11.XPending.argtypes = [ctypes.c_void_p]
    x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]

    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("cannot open the display")
    begin = x11.XInternAtom(display, b"_NET_STARTUP_INFO_BEGIN", 0)
    more = x11.XInternAtom(display, b"_NET_STARTUP_INFO", 0)
    x11.XSelectInput(display, x11.XDefaultRootWindow(display), PropertyChangeMask)
    x11.XSync(display, 0)
    print("ready", flush=True)

    # Messages from several senders may interleave: one buffer per sending window.
    pending = {}
    end = time.monotonic() + seconds
    event = XEvent()
    while time.monotonic() < end:
        if not x11.XPending(display):
            time.sleep(0.01)
            continue
        x11.XNextEvent(display, ctypes.byref(event))
        message = event.xclient
        if event.type != ClientMessage or message.message_type not in (begin, more):
            continue
        if message.message_type == begin:
            pending[message.window] = b""
        elif message.window not in pending:
            continue
        chunk = bytes(message.data)[:20]
        text = pending[message.window] + chunk.split(b"\0")[0]
        if b"\0" in chunk:
            print(text.decode("utf-8", "replace"), flush=True)
            del pending[message.window]
        else:
            pending[message.window] = text


if __name__ == "__main__":
    main()
