// The tray icon and its menu. Also holds the extern-IM flag: true while
// another input method than ours is active in fcitx.
#pragma once

#include <QObject>

class SysTrayMenu : public QObject
{
    Q_OBJECT

public:
    static bool is_extern_im() { return s_externImFlg; }
    static void set_extern_im(bool flag) { s_externImFlg = flag; }

private:
    static bool s_externImFlg;
};
