// The on-screen keyboard: a fixed 388 x 162 window floating above all others
// that never takes the focus. Its 47 symbol keys show two symbols of the
// current layout and type one of them into the focused application; nine
// special keys work as on a real keyboard, except that Shift is a one-shot
// latch and Esc closes the keyboard. Embedded as a plain child widget in
// modes 14 and 15 it is the settings window's key picker: a click types
// nothing and reports the key with its custom values.
#pragma once

#include "common/tarneltypes.h"
#include "keyboard/keylayouts.h"
#include "settings/settingtypes.h"

#include <QPoint>
#include <QWidget>
#include <array>

class KeyButton;
class QButtonGroup;
class QFrame;

// The widget tree of the keyboard: the picture frame and the 56 keys, all
// children of the keyboard.
struct KeyboardForm
{
    QFrame *frame = nullptr;
    std::array<KeyButton *, 56> keys{};

    void setup_ui(QWidget *keyboard);
};

class Keyboard : public QWidget
{
    Q_OBJECT

public:
    explicit Keyboard(VirtualKeyboardMode mode, QWidget *parent = nullptr);
    ~Keyboard() override;

    void set_work_mode(VirtualKeyboardMode mode);
    VirtualKeyboardMode work_mode() const { return m_workMode; }
    void update_keyboard_button();
    void update_customkey_button(SymbolKeyIdx idx, const QString &normal, const QString &shift);
    // Non-zero: the previous layout; zero: the next one. Shows the current
    // layout when hidden.
    void switch_vk(int direction);
    // Toggles the server's Caps Lock when capsFlg differs from the last read.
    void switch_caps_flg(int capsFlg);
    void update_caps_flg();
    static int get_caps_flg();

    // Read-only views for the windows that host or test the keyboard.
    KeyButton *key(int id) const;
    bool shift_flg() const { return m_shiftFlg; }
    int caps_flg() const { return m_capsFlg; }
    QPoint home_position() const { return m_homePos; }

signals:
    void signal_custom_key_clicked(SymbolKeyIdx keyIdx, const QString &keName,
                                   const CustomKeyValue &keyValue);
    void signal_vk_mode_changed(VirtualKeyboardMode mode);
    void signal_vk_flg_changed();
    void signal_kb_caps_changed(int capsFlg);

public slots:
    void slot_load_setting_data();
    void slot_toggle_win();
    void slot_open_win(VirtualKeyboardMode mode);
    void slot_key_clicked(int keyCode);

    // Applies the keyboard's style sheet now if it is not yet applied.
    void ensure_styled();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private slots:
    void slot_virtual_keyboard_clicked(int idx);

private:
    void init_keyboard_keygroup();
    void init_fixed_key_value();
    void handle_fixed_keyboard_input_clicked(int idx);
    void handle_userChar_keyboard_input_clicked(int idx);
    void handle_custom_keyboard_clicked(SymbolKeyIdx idx, const QString &keyName);
    void update_shift_flg(int idx);
    void show_at_home();
    void style_caps_key();
    void play_if_enabled(int soundType);
    // Opens the injector's display and reads Caps Lock, once.
    void ensure_x11_ready();

    KeyboardForm *m_form;
    bool m_dragging = false;
    int m_lastPosX = 0;
    int m_lastPosY = 0;
    // Where the pointer has carried the keyboard in this drag, before it is
    // kept on a monitor (see the toolbar's drag).
    QPoint m_dragPos;
    VirtualKeyboardMode m_workMode = VK_PC;
    QButtonGroup *m_keyGroup;
    std::array<QChar, 9> m_specialChars{}; // ids 47 to 55
    const vklayout::LayoutTable *m_curTable = nullptr;
    bool m_hasLayoutTables = false;
    bool m_shiftFlg = false;
    int m_capsFlg = 0;
    QPoint m_homePos;
    bool m_cursorOverridden = false; // the pointing hand is ours to restore
    bool m_styled = false;           // the keyboard's style sheet is applied
    bool m_needsX11Setup = false;    // the standalone keyboard's X set-up is pending
};
