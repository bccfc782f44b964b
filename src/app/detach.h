// Detaching from the starting terminal. Needs no Qt: the tarnel-panel
// command detaches in a small process of its own before it starts the panel.
#pragma once

// Set by the tarnel-panel command for the panel program it starts, which has
// then been detached already.
inline constexpr const char *kDetachedEnvVar = "TARNEL_DETACHED";

// Double fork: the starting process and the intermediate child exit with
// status 0, the grandchild returns from this function, in a new session, in
// the original working directory, with the original signal dispositions.
// A failed fork is reported on the standard error and the process goes on
// undetached.
void detach_from_terminal();
