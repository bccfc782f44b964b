// tarnel-panel: the panel process of the Tarnel Wubi input method.

#include "a11y/accessibility.h"
#include "app/logging.h"
#include "app/mainprogram.h"
#include "app/process.h"
#include "common/datadir.h"
#include "common/globals.h"
#include "common/hidpi.h"
#include "common/xcbgl.h"
#include "common/xftdpi.h"
#include "resources/resources.h"
#include "settings/settings.h"

#include <QApplication>

#include <cerrno>
#include <cstdio>

int main(int argc, char *argv[])
{
    detach_from_terminal();

    int error = 0;
    switch (acquire_instance_lock(kInstanceLockPath, &error)) {
    case InstanceLockResult::OpenFailed:
        errno = error;
        std::perror("can not open /tmp/fcitx-tarnel.pid");
        std::fflush(stderr);
        return 1;
    case InstanceLockResult::AlreadyLocked:
        errno = error;
        std::perror("app is running!");
        std::fflush(stderr);
        return 1;
    case InstanceLockResult::Acquired:
        break;
    }

    // A log that can not be opened leaves the panel running, with messages going to Qt's default
    // handler.
    open_log_file(log_file_path());
    init_platform_types();

    int result = 0;
    {
        const bool glSwitchedOff = xcbgl::switch_off_unless_chosen();
        set_high_dpi_attributes(display_sets_xft_dpi());
        // The GL and high-DPI settings above only take effect when made before the QApplication
        // exists.
        QApplication app(argc, argv);
        if (glSwitchedOff)
            xcbgl::settle_and_unexport();
        // Needed because the panel's windows are opened and closed all session; otherwise closing
        // the last visible one would end the process.
        QApplication::setQuitOnLastWindowClosed(false);
        QApplication::setApplicationName(application_name_for(g_desktopType));
        quit_event_loop_on_sigterm();
        tarnel_init_resources();
        accessibility::install();

        Settings::init_const_data_member();
        Settings::load_all_setting_data_from_file();

        auto *mainProgram = new MainProgram(nullptr);
        result = app.exec();
        // Deleted inside this block, so every window goes before the QApplication does.
        delete mainProgram;
    }
    // The log closes only after the windows are gone, so messages from their destructors still
    // reach the file.
    close_log_file();
    return result;
}
