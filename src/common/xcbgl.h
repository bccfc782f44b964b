// Keeps Qt's OpenGL integration for X11 out of the programs of this project.
//
// Qt's xcb platform picks its OpenGL integration (GLX, else EGL) the first
// time it creates a window that may be drawn with OpenGL, and a translucent
// top-level widget is one: the candidate window, the toolbar, the popups.
// Where Mesa is installed, as on every desktop, that loads libGLX_mesa, a
// DRI driver and libLLVM, about 45 MB of file-backed memory, into programs
// whose windows are all painted by the raster engine. Mesa's driver is also
// unloaded again at exit leaving a block behind, which LeakSanitizer reports.
// Translucency does not need it: the window still gets a 32-bit visual.
//
// Header only, so that the test helpers and benchmarks that do not link the
// panel's library start the same way.
#pragma once

#include <QOpenGLContext>
#include <QtGlobal>

namespace xcbgl {

inline constexpr char kIntegrationVariable[] = "QT_XCB_GL_INTEGRATION";

// Call before the QApplication is constructed. A value the user set is left
// as it is (Qt treats an empty one as unset, and so does this). Returns
// whether it switched the integration off.
inline bool switch_off_unless_chosen()
{
    if (!qEnvironmentVariableIsEmpty(kIntegrationVariable))
        return false;
    return qputenv(kIntegrationVariable, "none");
}

// Call after the QApplication is constructed, in a program that starts other
// programs, when switch_off_unless_chosen() returned true. Qt reads the
// variable only when it first needs an integration: asking for a capability
// makes it choose now, and the variable then leaves the environment again,
// so that the file manager, browser or editor started from here get the
// session's own environment.
inline void settle_and_unexport()
{
    QOpenGLContext::supportsThreadedOpenGL();
    qunsetenv(kIntegrationVariable);
}

} // namespace xcbgl
