// Detaching from the starting terminal and the one-panel-per-machine lock.
#pragma once

#include <QString>

inline constexpr const char *kInstanceLockPath = "/tmp/fcitx-tarnel.pid";

// Double fork: the starting process and the intermediate child exit with
// status 0, the grandchild returns from this function, in a new session, in
// the original working directory, with the original signal dispositions.
// A failed fork is logged as a warning and the process goes on undetached.
void detach_from_terminal();

enum class InstanceLockResult
{
    Acquired,
    OpenFailed,
    AlreadyLocked
};

// Opens path (never following a symlink planted there), makes it readable and
// writable for everybody through the descriptor, takes a non-blocking write
// lock on the whole file and writes our pid. The descriptor stays open (and
// the lock held) for the life of the process. errnoOut receives the error of
// a failure.
InstanceLockResult acquire_instance_lock(const char *path, int *errnoOut = nullptr);

// Makes SIGTERM end the event loop normally, so the panel is torn down in
// order (bus names released, threads joined) when the session ends.
void quit_event_loop_on_sigterm();
