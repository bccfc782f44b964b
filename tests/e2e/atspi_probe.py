#!/usr/bin/env python3
"""One application's accessibility tree and events, read over AT-SPI the way
a screen reader reads them (pyatspi, the accessibility bus of the session).

    atspi_probe.py PID

Listens from the start for the events a screen reader acts on, then answers
one command per line on stdin with one JSON line on stdout:

    find              {"found": bool}: the application with PID is registered
    windows           {"windows": [name, ...]}: its top-level objects
    window NAME       {"tree": node or null}: that window's whole tree, where
                      node = {"name", "role", "description", "states",
                      "actions", "children"}
    press NAME        {"pressed": bool}: runs the "press" action of the first
                      object of that name
    events            {"events": [...]}: the events since the last call, each
                      {"type", "detail1", "name", "role", "description"} of
                      its source, as it was when the event arrived

Ends at the end of stdin.
"""

import json
import sys

import pyatspi
from gi.repository import GLib

EVENTS = [
    "object:state-changed:selected",
    "object:state-changed:focused",
    "object:state-changed:showing",
    "object:property-change:accessible-name",
    "focus:",
]

pid = int(sys.argv[1])
received = []


def app():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        a = desktop.getChildAtIndex(i)
        try:
            if a is not None and a.get_process_id() == pid:
                return a
        except Exception:
            continue
    return None


def states(acc):
    out = []
    for s in acc.getState().getStates():
        out.append(getattr(s, "value_nick", str(s)))
    return sorted(out)


def actions(acc):
    try:
        action = acc.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def node(acc, depth=0):
    children = []
    if depth < 30:
        for i in range(acc.childCount):
            c = acc.getChildAtIndex(i)
            if c is not None:
                children.append(node(c, depth + 1))
    return {
        "name": acc.name,
        "role": acc.getRoleName(),
        "description": acc.description,
        "states": states(acc),
        "actions": actions(acc),
        "children": children,
    }


def find_named(acc, name, depth=0):
    if acc.name == name:
        return acc
    if depth >= 30:
        return None
    for i in range(acc.childCount):
        c = acc.getChildAtIndex(i)
        if c is None:
            continue
        hit = find_named(c, name, depth + 1)
        if hit is not None:
            return hit
    return None


def on_event(event):
    try:
        source = event.source
        if source is None or source.get_process_id() != pid:
            return
        received.append({
            "type": event.type,
            "detail1": event.detail1,
            "name": source.name,
            "role": source.getRoleName(),
            "description": source.description,
        })
    except Exception as e:  # an object gone meanwhile: keep listening
        received.append({"type": event.type, "error": str(e)})


def answer(line):
    words = line.split(" ", 1)
    command, arg = words[0], (words[1] if len(words) > 1 else "")
    if command == "find":
        return {"found": app() is not None}
    a = app()
    if command == "windows":
        if a is None:
            return {"windows": []}
        return {"windows": [a.getChildAtIndex(i).name for i in range(a.childCount)]}
    if command == "window":
        if a is not None:
            for i in range(a.childCount):
                w = a.getChildAtIndex(i)
                if w is not None and w.name == arg:
                    return {"tree": node(w)}
        return {"tree": None}
    if command == "press":
        target = find_named(a, arg) if a is not None else None
        if target is None:
            return {"pressed": False}
        action = target.queryAction()
        for i in range(action.nActions):
            if action.getName(i) == "Press":
                return {"pressed": bool(action.doAction(i))}
        return {"pressed": False}
    if command == "events":
        out = list(received)
        received.clear()
        return {"events": out}
    return {"error": "unknown command " + command}


def on_stdin(channel, condition):
    line = sys.stdin.readline()
    if not line:
        pyatspi.Registry.stop()
        return False
    try:
        reply = answer(line.strip())
    except Exception as e:
        reply = {"error": "%s: %s" % (type(e).__name__, e)}
    sys.stdout.write(json.dumps(reply, ensure_ascii=False) + "\n")
    sys.stdout.flush()
    return True


pyatspi.Registry.registerEventListener(on_event, *EVENTS)
GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, on_stdin)
sys.stdout.write(json.dumps({"ready": True}) + "\n")
sys.stdout.flush()
pyatspi.Registry.start()
