// The tray icon and its menu. Also holds the extern-IM flag: true while an
// input method other than ours is active in fcitx.
#pragma once

#include <QObject>

class SysTrayMenu : public QObject
{
    Q_OBJECT

public:
    // ---- Panel status value: the extern-IM flag ----
    // Written by the coordinator's panel switch only. True at start, so the
    // panel behaves as if another input method were active until the engine
    // reports itself.
    static bool is_extern_im() { return s_externImFlg; }
    static void set_extern_im(bool flag) { s_externImFlg = flag; }

private:
    static bool s_externImFlg;
    // ---- end of panel status value ----
};
