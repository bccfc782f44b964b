// The on-screen keyboard: a fixed 388 x 162 window floating above all others
// that never takes the focus. Its 47 symbol keys show two symbols of the
// current layout and type one of them into the focused application; nine
// special keys work as on a real keyboard, except that Shift is a one-shot
// latch and Esc closes the keyboard. The keys and what they show are the
// key field's (keypad.h), which the settings window embeds as its key
// picker.
#pragma once

#include "keyboard/keypad.h"

#include <QPoint>
#include <array>

class Keyboard : public KeyPad
{
    Q_OBJECT

public:
    explicit Keyboard(VirtualKeyboardMode mode, QWidget *parent = nullptr);

    // Non-zero: the previous layout; zero: the next one. Shows the current
    // layout when hidden.
    void switch_vk(int direction);
    // Toggles the server's Caps Lock when capsFlg differs from the last read.
    void switch_caps_flg(int capsFlg);
    void update_caps_flg();
    // The server's Caps Lock indicator, read now.
    static int get_caps_flg();

    // Read-only views for the windows that host or test the keyboard.
    bool shift_flg() const { return m_shiftFlg; }
    int caps_flg() const { return m_capsFlg; }
    QPoint home_position() const { return m_homePos; }

signals:
    void signal_vk_mode_changed(VirtualKeyboardMode mode);
    void signal_vk_flg_changed();
    void signal_kb_caps_changed(int capsFlg);

public slots:
    void slot_load_setting_data();
    void slot_toggle_win();
    void slot_open_win(VirtualKeyboardMode mode);
    void slot_key_clicked(int keyCode);

protected:
    void handle_key_clicked(int idx) override;

private:
    void init_fixed_key_value();
    // What a key of the layout shown types: a special key its control
    // character, a symbol key its symbol (empty: nothing to type).
    QString key_text(int idx) const;
    void update_shift_flg(int idx);
    void show_at_home();
    void style_caps_key();
    void play_if_enabled(int soundType);
    // Opens the injector's display and reads Caps Lock, once.
    void ensure_x11_ready();

    std::array<QChar, 9> m_specialChars{}; // ids 47 to 55
    bool m_shiftFlg = false;
    int m_capsFlg = 0;
    QPoint m_homePos;
    bool m_needsX11Setup = false; // the standalone keyboard's X set-up is pending
};
