// The key field of the on-screen keyboard: the keyboard picture with its 56
// keys, each showing the two symbols of the current layout. The floating
// keyboard (keyboard.h) types with it; embedded as a plain child widget in
// the picker modes VK_CUSTOM_CHAR and VK_CUSTOM_MARK it is the settings
// window's key picker: the special keys (and in VK_CUSTOM_MARK the letters)
// are disabled, and a click reports the key with its custom values.
#pragma once

#include "common/tarneltypes.h"
#include "keyboard/keylayouts.h"
#include "settings/settingtypes.h"

#include <QWidget>
#include <array>

class KeyButton;
class QButtonGroup;
class QFrame;

// The widget tree of the key field: the picture frame and the 56 keys, all
// children of the key field.
struct KeyboardForm
{
    QFrame *frame = nullptr;
    std::array<KeyButton *, 56> keys{};

    void setup_ui(QWidget *keyboard);
};

class KeyPad : public QWidget
{
    Q_OBJECT

public:
    explicit KeyPad(VirtualKeyboardMode mode, QWidget *parent = nullptr);
    ~KeyPad() override;

    void set_work_mode(VirtualKeyboardMode mode);
    VirtualKeyboardMode work_mode() const { return m_workMode; }
    // Shows the symbols of the current mode: a fixed layout, the user
    // layout, or the working copy of the custom keys (characters or
    // punctuation).
    void update_keyboard_button();
    void update_customkey_button(SymbolKeyIdx idx, const QString &normal, const QString &shift);

    // Read-only view for the windows that host or test the key field.
    KeyButton *key(int id) const;

signals:
    void signal_custom_key_clicked(SymbolKeyIdx keyIdx, const QString &keName,
                                   const CustomKeyValue &keyValue);

public slots:
    // Applies the keyboard's style sheet now if it is not yet applied.
    void ensure_styled();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

    // A click on the key with this id. In the picker modes it reports the
    // key; the other modes are the floating keyboard's.
    virtual void handle_key_clicked(int idx);

    KeyboardForm *m_form;
    const vklayout::LayoutTable *m_curTable = nullptr;
    bool m_hasLayoutTables = false;

private:
    void init_keyboard_keygroup();

    VirtualKeyboardMode m_workMode = VK_PC;
    QButtonGroup *m_keyGroup;
    bool m_cursorOverridden = false; // the pointing hand is ours to restore
    bool m_styled = false;           // the keyboard's style sheet is applied
};
