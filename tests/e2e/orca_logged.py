#!/usr/bin/env python3
"""Runs Debian's Orca with its debug log written line by line:

    orca_logged.py LOGFILE

Orca writes what it speaks to its debug log ("SPEECH OUTPUT: '...'"), but
block-buffered, so a test reading the log would see it late or never; and
on a busy machine its start-up hang check (10 s) kills it. Both are
switched off here; Orca is otherwise as installed.
"""

import builtins
import sys

log = sys.argv[1]
real_open = builtins.open


def line_buffered_log(file, mode="r", buffering=-1, *args, **kwargs):
    if str(file) == log and "w" in mode:
        buffering = 1
    return real_open(file, mode, buffering, *args, **kwargs)


builtins.open = line_buffered_log

from orca import settings  # noqa: E402

settings.timeoutTime = 0

sys.argv = ["/usr/bin/orca", "--debug-file=" + log]
with real_open("/usr/bin/orca") as f:
    code = compile(f.read(), "/usr/bin/orca", "exec")
exec(code, {"__name__": "__main__", "__file__": "/usr/bin/orca"})
