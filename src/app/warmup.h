// Does two slow first-time set-ups on a worker thread while the panel builds
// its windows, both mostly waiting or parsing that the main thread would
// otherwise do itself:
// - the connection to the session bus, which the tray icon needs early to
//   ask for a status-notifier host and the host service needs last;
// - the system's font list. The first font any window measures would make
//   fontconfig parse its configuration and Qt list every installed font.
// Both are shared between threads and guarded by Qt, so the main thread
// later finds them ready (or waits for them to be).
#pragma once

// Starts the worker; needs the QApplication. A second call does nothing.
void start_warmup();
// Waits for the worker to end.
void finish_warmup();
