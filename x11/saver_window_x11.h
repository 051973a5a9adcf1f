// The native host's saver: the window it draws into (its own, resizable or
// over every monitor, the root window, or one someone else made), the
// timer aimed just after every whole second, and one small handler per X
// event. The decisions are the platform-free rules the Windows window
// uses; the host's files (host_x11.h names them) gather the values and
// carry the answers out.
#pragma once

#include <X11/Xlib.h>

#include "core/cli/hack_options.h"
#include "core/picture/frame_cycle.h"

// Runs the saver on an open display until it ends; gives the exit code: 0
// when input ended it (in its own full-screen window), its window was
// closed or the window it draws into was destroyed; 1 when the window it
// was asked to draw into does not exist (message on stderr).
int runX11Saver(Display* display, const HackOptions& options, const FrameServices& services);

// Handlers of Xlib's errors that never end the process: an error from a
// window that went away is seen by the saver's own check, and a lost
// connection ends the program with exit code 1 and a message.
void installX11ErrorHandlers();
