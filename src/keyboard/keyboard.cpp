#include "keyboard/keyboard.h"

#include "common/screens.h"
#include "common/sound.h"
#include "common/windowdragger.h"
#include "keyboard/keybutton.h"
#include "keyboard/keygeometry.h"
#include "keyboard/keyinjector.h"
#include "settings/settings.h"

#include <QDebug>
#include <QTimer>

namespace {

const char kHighlightStyle[] = "background-color: rgba(21, 151, 242, 180)";
constexpr int kCapsLockKeyCode = 66; // Caps Lock on a standard PC keyboard
constexpr int kLastUserLayout = VK_USER;

bool is_letter_key(int idx)
{
    return idx >= 10 && idx <= 35;
}

} // namespace

Keyboard::Keyboard(VirtualKeyboardMode mode, QWidget *parent) : KeyPad(mode, parent)
{
    // Dragged by the background between the keys and kept on the monitor
    // that holds its middle, like the toolbar; only while it shows one of
    // the user-visible layouts.
    new WindowDragger(
        this, WindowDragger::Grip::Body,
        [this](const QPoint &carried) {
            if (int(work_mode()) <= kLastUserLayout)
                move(screens::keep_on_monitor(carried, size()));
        },
        WindowDragger::Origin::Press);

    if (mode == VK_PC) {
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                       Qt::WindowDoesNotAcceptFocus);
        // Typing goes to the focused application; showing the keyboard must
        // never take that focus away.
        setAttribute(Qt::WA_ShowWithoutActivating);
        init_fixed_key_value();
        // On the primary monitor: centred on the whole desktop, it would
        // straddle two monitors side by side.
        QRect primary = screens::primary_monitor();
        if (primary.isEmpty())
            primary = QRect(0, 0, vkgeo::kWidth, vkgeo::kHeight);
        m_homePos = primary.topLeft() +
                    QPoint((primary.width() - width()) / 2, primary.height() - height() - 100);
        Settings::save_vk_mode_flg_to_file(-1);
        // The injector's own display connection and the first Caps Lock
        // read cost several X round trips: they run in the first pass of
        // the event loop, so the panel is on the bus sooner, or earlier
        // when the keyboard is used before that.
        m_needsX11Setup = true;
        QTimer::singleShot(0, this, &Keyboard::ensure_x11_ready);
    }
}

void Keyboard::ensure_x11_ready()
{
    if (!m_needsX11Setup)
        return;
    m_needsX11Setup = false;
    init_x11_key_injector();
    update_caps_flg();
}

void Keyboard::init_fixed_key_value()
{
    // What a click on each special key types; Shift and Esc type nothing.
    m_specialChars = {QChar(0x0008), QChar(0x0009), QChar(0x00E5), QChar(0x000D), QChar(),
                      QChar(0x009E), QChar(0x00FF), QChar(0x0020), QChar()};
    m_hasLayoutTables = true;
    m_curTable = &vklayout::fixed_layout(VK_PC);
}

void Keyboard::slot_load_setting_data()
{
    update_keyboard_button();
}

void Keyboard::play_if_enabled(int soundType)
{
    if (Settings::get_ui_audio_effect_flg())
        Sound::play_sound(SoundType(soundType));
}

void Keyboard::style_caps_key()
{
    m_form->keys[vkgeo::kIdCaps]->setStyleSheet(m_capsFlg ? QLatin1String(kHighlightStyle)
                                                          : QString());
}

void Keyboard::show_at_home()
{
    move(m_homePos);
}

void Keyboard::slot_toggle_win()
{
    if (isHidden()) {
        play_if_enabled(SOUND_ENTER);
        show_at_home();
        update_keyboard_button();
        show();
        style_caps_key();
        Settings::save_vk_mode_flg_to_file(int(work_mode()));
    } else {
        play_if_enabled(SOUND_BACK);
        hide();
        Settings::save_vk_mode_flg_to_file(-1);
    }
    emit signal_vk_flg_changed();
}

void Keyboard::slot_open_win(VirtualKeyboardMode mode)
{
    // Only the user-visible layouts can be shown in the floating keyboard; a
    // picker mode or a stray value from a caller would leave it unusable.
    if (int(mode) < VK_PC || int(mode) > kLastUserLayout) {
        qWarning() << "virtual keyboard mode" << int(mode) << "is invalid!";
        return;
    }
    if (mode != work_mode()) {
        set_work_mode(mode);
        emit signal_vk_mode_changed(mode);
    }
    update_keyboard_button();
    if (isHidden()) {
        play_if_enabled(SOUND_ENTER);
        show_at_home();
        show();
        style_caps_key();
    }
    Settings::save_vk_mode_flg_to_file(int(work_mode()));
    emit signal_vk_flg_changed();
}

void Keyboard::switch_vk(int direction)
{
    if (isHidden()) {
        slot_open_win(work_mode());
        return;
    }
    const int count = kLastUserLayout + 1;
    int cur = int(work_mode());
    if (cur < 0 || cur > kLastUserLayout)
        cur = VK_PC;
    const int next = direction != 0 ? (cur + count - 1) % count : (cur + 1) % count;
    slot_open_win(VirtualKeyboardMode(next));
}

void Keyboard::handle_key_clicked(int idx)
{
    ensure_x11_ready();
    if (idx == vkgeo::kIdEsc) {
        play_if_enabled(SOUND_BACK);
        hide();
        Settings::save_vk_mode_flg_to_file(-1);
        emit signal_vk_flg_changed();
        return;
    }
    if (idx < 0 || idx >= vkgeo::kKeyCount)
        return;
    const int mode = int(work_mode());
    if (mode < VK_PC || mode > VK_USER) {
        KeyPad::handle_key_clicked(idx);
        return;
    }
    const QString text = key_text(idx);
    update_shift_flg(idx);
    if (idx != vkgeo::kIdShift && !text.isEmpty())
        report_key_event_to_x11(text, KEY_EVENT_CLICK);
}

QString Keyboard::key_text(int idx) const
{
    if (idx >= vkgeo::kSymbolKeyCount) {
        const QChar c = m_specialChars[size_t(idx - vkgeo::kSymbolKeyCount)];
        return c.isNull() ? QString() : QString(c);
    }
    if (work_mode() == VK_USER) {
        // The user layout shows the custom symbols but types the PC keys.
        const vklayout::KeySymbols &row = vklayout::fixed_layout(VK_PC)[size_t(idx)];
        return m_shiftFlg ? row.shift : row.normal;
    }
    if (!m_curTable)
        return QString();
    const vklayout::KeySymbols &row = (*m_curTable)[size_t(idx)];
    // Letters always type their normal symbol: in the symbol layouts the
    // shifted letter is only shown, and on the PC layout case follows the
    // server's Caps Lock.
    if (is_letter_key(idx))
        return row.normal;
    return m_shiftFlg ? row.shift : row.normal;
}

void Keyboard::update_shift_flg(int idx)
{
    KeyButton *shiftKey = m_form->keys[vkgeo::kIdShift];
    if (idx == vkgeo::kIdShift) {
        m_shiftFlg = !m_shiftFlg;
        shiftKey->setStyleSheet(m_shiftFlg ? QLatin1String(kHighlightStyle) : QString());
    } else if (m_shiftFlg) {
        m_shiftFlg = false;
        shiftKey->setStyleSheet(QString());
    }
}

void Keyboard::update_caps_flg()
{
    ensure_x11_ready();
    const int state = x11_caps_lock_indicator();
    if (state == m_capsFlg)
        return;
    m_capsFlg = state;
    if (!isHidden())
        style_caps_key();
    emit signal_kb_caps_changed(state);
}

void Keyboard::slot_key_clicked(int keyCode)
{
    if (keyCode == kCapsLockKeyCode)
        update_caps_flg();
}

void Keyboard::switch_caps_flg(int capsFlg)
{
    ensure_x11_ready();
    if (capsFlg == m_capsFlg)
        return;
    const QChar caps = m_specialChars[size_t(vkgeo::kIdCaps - vkgeo::kSymbolKeyCount)];
    if (!caps.isNull())
        report_key_event_to_x11(QString(caps), KEY_EVENT_CLICK);
}

int Keyboard::get_caps_flg()
{
    return x11_caps_lock_indicator();
}
