// The session-bus address of the panel's host service, through which the
// engine drives the panel. The engine must use the same values.
#pragma once

inline constexpr const char *kHostConnectionName = "host_dbus";
inline constexpr const char *kHostServiceName = "com.tarnel.host";
inline constexpr const char *kHostObjectPath = "/";
inline constexpr const char *kHostInterfaceName = "com.tarnel.host";
