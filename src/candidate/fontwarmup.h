// Reads the system's font list on a worker thread while the panel builds its
// windows. The first font any window measures (the candidate table's row
// height) would otherwise make fontconfig parse its configuration and Qt list
// every installed font on the main thread, a good part of the panel's
// start-up; the font database is shared between threads and guarded by Qt,
// so the main thread later finds it filled (or waits for it to be).
#pragma once

// Starts the worker; needs the QApplication. A second call does nothing.
void start_font_warmup();
// Waits for the worker to end.
void finish_font_warmup();
