#include "keyboard/keyboard.h"

#include "common/sound.h"
#include "keyboard/keybutton.h"
#include "keyboard/keygeometry.h"
#include "keyboard/keyinjector.h"
#include "settings/settings.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDebug>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

namespace {

const char kHighlightStyle[] = "background-color: rgba(21, 151, 242, 180)";
constexpr int kCapsLockKeyCode = 66; // Caps Lock on a standard PC keyboard
constexpr int kLastUserLayout = VK_USER;

bool is_letter_key(int idx)
{
    return idx >= 10 && idx <= 35;
}

// The keyboard's picture for a screen of the given pixel ratio. Style sheets
// and icons find the "@2x" picture by themselves; a plain QPixmap does not,
// and the 1x picture enlarged would blur every printed cap.
QPixmap keyboard_picture(qreal devicePixelRatio)
{
    qreal pictureRatio = 1.0;
    QPixmap picture(qt_findAtNxFile(QStringLiteral(":/image/keyboard/vk.png"), devicePixelRatio,
                                    &pictureRatio));
    picture.setDevicePixelRatio(pictureRatio);
    return picture;
}

} // namespace

void KeyboardForm::setup_ui(QWidget *keyboard)
{
    keyboard->setObjectName(QStringLiteral("Keyboard"));
    // Named like the panel's other windows; task switchers and screen
    // readers show it.
    keyboard->setWindowTitle(QStringLiteral("青禾软键盘"));
    keyboard->setFixedSize(vkgeo::kWidth, vkgeo::kHeight);

    frame = new QFrame(keyboard);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setGeometry(0, 0, vkgeo::kWidth, vkgeo::kHeight);
    // The keyboard picture is drawn by Keyboard::eventFilter(), not by a
    // border-image sheet: a sheet decodes the picture as soon as the frame
    // is made, for every keyboard, long before any of them is shown.

    for (const vkgeo::KeyGeometry &g : vkgeo::kKeys) {
        auto *key = new KeyButton(keyboard);
        key->setObjectName(QLatin1String(g.objectName));
        key->setGeometry(g.x, g.y, g.w, g.h);
        key->setText(QString());
        key->setFocusPolicy(Qt::NoFocus);
        keys[size_t(g.id)] = key;
    }
}

Keyboard::Keyboard(VirtualKeyboardMode mode, QWidget *parent)
    : QWidget(parent), m_form(new KeyboardForm), m_keyGroup(new QButtonGroup(this))
{
    m_form->setup_ui(this);
    m_form->frame->installEventFilter(this);

    init_keyboard_keygroup();

    m_dragging = false;
    m_lastPosX = 0;
    m_lastPosY = 0;
    m_shiftFlg = false;
    m_capsFlg = 0;

    if (mode == VK_PC) {
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                       Qt::WindowDoesNotAcceptFocus);
        // Typing goes to the focused application; showing the keyboard must
        // never take that focus away.
        setAttribute(Qt::WA_ShowWithoutActivating);
        init_fixed_key_value();
        QRect desktop(0, 0, vkgeo::kWidth, vkgeo::kHeight);
        if (QScreen *screen = QGuiApplication::primaryScreen())
            desktop = screen->virtualGeometry();
        m_homePos = QPoint((desktop.width() - width()) / 2, desktop.height() - height() - 100);
        Settings::save_vk_mode_flg_to_file(-1);
        // The injector's own display connection and the first Caps Lock
        // read cost several X round trips: they run in the first pass of
        // the event loop, so the panel is on the bus sooner, or earlier
        // when the keyboard is used before that.
        m_needsX11Setup = true;
        QTimer::singleShot(0, this, &Keyboard::ensure_x11_ready);
    }

    set_work_mode(mode);

    // The keyboard takes its sheet when it is first polished, see event():
    // when shown, or when the window holding it is.
}

void Keyboard::ensure_x11_ready()
{
    if (!m_needsX11Setup)
        return;
    m_needsX11Setup = false;
    init_x11_key_injector();
    update_caps_flg();
}

void Keyboard::ensure_styled()
{
    if (m_styled)
        return;
    m_styled = true;
    // Set once the keys exist and the window flags are set: a sheet on the
    // keyboard while its keys are made, or while setWindowFlags() reparents
    // it, costs several times more than one pass over the finished keys.
    QFile qss(QStringLiteral(":/qss/keyboard.qss"));
    if (qss.open(QIODevice::ReadOnly)) {
        setStyleSheet(QString::fromUtf8(qss.readAll()));
    } else {
        qWarning("open qss file failed!");
    }
}

bool Keyboard::event(QEvent *event)
{
    if (event->type() == QEvent::Polish)
        ensure_styled();
    return QWidget::event(event);
}

Keyboard::~Keyboard()
{
    delete m_form;
}

void Keyboard::init_keyboard_keygroup()
{
    for (const vkgeo::KeyGeometry &g : vkgeo::kKeys) {
        KeyButton *key = m_form->keys[size_t(g.id)];
        m_keyGroup->addButton(key, g.id);
        if (g.id < vkgeo::kSymbolKeyCount)
            key->set_key_name(QString::fromUtf8(g.keyName));
    }
    connect(m_keyGroup, &QButtonGroup::idClicked, this, &Keyboard::slot_virtual_keyboard_clicked);
}

void Keyboard::init_fixed_key_value()
{
    // What a click on each special key types; Shift and Esc type nothing.
    m_specialChars = {QChar(0x0008), QChar(0x0009), QChar(0x00E5), QChar(0x000D), QChar(),
                      QChar(0x009E), QChar(0x00FF), QChar(0x0020), QChar()};
    m_hasLayoutTables = true;
    m_curTable = &vklayout::fixed_layout(VK_PC);
}

KeyButton *Keyboard::key(int id) const
{
    if (id < 0 || id >= vkgeo::kKeyCount)
        return nullptr;
    return m_form->keys[size_t(id)];
}

void Keyboard::set_work_mode(VirtualKeyboardMode mode)
{
    m_workMode = mode;
    if (mode > VK_USER) {
        for (int id = vkgeo::kIdBackspace; id <= vkgeo::kIdEsc; ++id)
            m_form->keys[size_t(id)]->setEnabled(false);
    }
    if (mode == VK_CUSTOM_MARK) {
        for (int id = 10; id <= 35; ++id)
            m_form->keys[size_t(id)]->setEnabled(false);
    }
}

void Keyboard::update_keyboard_button()
{
    const int mode = int(m_workMode);
    if (mode >= VK_PC && mode < vklayout::kFixedLayoutCount && m_hasLayoutTables)
        m_curTable = &vklayout::fixed_layout(mode);

    for (int id = 0; id < vkgeo::kSymbolKeyCount; ++id) {
        KeyButton *key = m_form->keys[size_t(id)];
        const SymbolKeyIdx idx = SymbolKeyIdx(id);
        if (mode >= VK_PC && mode < vklayout::kFixedLayoutCount) {
            if (m_curTable)
                key->set_custom_symbol((*m_curTable)[size_t(id)].normal,
                                       (*m_curTable)[size_t(id)].shift);
        } else if (mode == VK_USER) {
            const CustomKeyValue v = Settings::get_custom_key_info_(idx);
            key->set_custom_symbol(v.charNormal, v.charShift);
        } else if (mode == VK_CUSTOM_CHAR) {
            const CustomKeyValue v = Settings::get_custom_key_info(idx);
            key->set_custom_symbol(v.charNormal, v.charShift);
        } else if (mode == VK_CUSTOM_MARK) {
            const CustomKeyValue v = Settings::get_custom_key_info(idx);
            key->set_custom_symbol(v.markNormal, v.markShift);
        }
        key->update();
    }
}

void Keyboard::update_customkey_button(SymbolKeyIdx idx, const QString &normal,
                                       const QString &shift)
{
    KeyButton *k = key(int(idx));
    if (!k || int(idx) >= vkgeo::kSymbolKeyCount)
        return;
    k->set_custom_symbol(normal, shift);
    k->update();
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
        Settings::save_vk_mode_flg_to_file(int(m_workMode));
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
    if (mode != m_workMode) {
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
    Settings::save_vk_mode_flg_to_file(int(m_workMode));
    emit signal_vk_flg_changed();
}

void Keyboard::switch_vk(int direction)
{
    if (isHidden()) {
        slot_open_win(m_workMode);
        return;
    }
    const int count = kLastUserLayout + 1;
    int cur = int(m_workMode);
    if (cur < 0 || cur > kLastUserLayout)
        cur = VK_PC;
    const int next = direction != 0 ? (cur + count - 1) % count : (cur + 1) % count;
    slot_open_win(VirtualKeyboardMode(next));
}

void Keyboard::slot_virtual_keyboard_clicked(int idx)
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
    const int mode = int(m_workMode);
    if (mode >= VK_PC && mode <= VK_SPECIAL) {
        handle_fixed_keyboard_input_clicked(idx);
    } else if (mode == VK_USER) {
        handle_userChar_keyboard_input_clicked(idx);
    } else if (mode == VK_CUSTOM_CHAR || mode == VK_CUSTOM_MARK) {
        handle_custom_keyboard_clicked(SymbolKeyIdx(idx),
                                       m_form->keys[size_t(idx)]->get_key_name());
    }
}

void Keyboard::handle_fixed_keyboard_input_clicked(int idx)
{
    QString text;
    if (idx >= vkgeo::kSymbolKeyCount) {
        const QChar c = m_specialChars[size_t(idx - vkgeo::kSymbolKeyCount)];
        if (!c.isNull())
            text = QString(c);
    } else if (m_curTable) {
        const vklayout::KeySymbols &row = (*m_curTable)[size_t(idx)];
        // Letters always type their normal symbol: in the symbol layouts the
        // shifted letter is only shown, and on the PC layout case follows
        // the server's Caps Lock.
        if (is_letter_key(idx))
            text = row.normal;
        else
            text = m_shiftFlg ? row.shift : row.normal;
    }
    update_shift_flg(idx);
    if (idx != vkgeo::kIdShift && !text.isEmpty())
        report_key_event_to_x11(text, KEY_EVENT_CLICK);
}

void Keyboard::handle_userChar_keyboard_input_clicked(int idx)
{
    QString text;
    if (idx >= vkgeo::kSymbolKeyCount) {
        const QChar c = m_specialChars[size_t(idx - vkgeo::kSymbolKeyCount)];
        if (!c.isNull())
            text = QString(c);
    } else {
        // The user layout shows the custom symbols but types the PC keys.
        const vklayout::KeySymbols &row = vklayout::fixed_layout(VK_PC)[size_t(idx)];
        text = m_shiftFlg ? row.shift : row.normal;
    }
    update_shift_flg(idx);
    if (idx != vkgeo::kIdShift && !text.isEmpty())
        report_key_event_to_x11(text, KEY_EVENT_CLICK);
}

void Keyboard::handle_custom_keyboard_clicked(SymbolKeyIdx idx, const QString &keyName)
{
    CustomKeyValue value;
    if (int(idx) >= 0 && int(idx) < vkgeo::kSymbolKeyCount)
        value = Settings::get_custom_key_info(idx);
    emit signal_custom_key_clicked(idx, keyName, value);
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

bool Keyboard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_form->frame) {
        if (event->type() == QEvent::Paint) {
            // The picture is exactly the frame's size: drawn 1:1, as a
            // border-image would draw it.
            QPainter painter(m_form->frame);
            painter.drawPixmap(m_form->frame->rect(),
                               keyboard_picture(m_form->frame->devicePixelRatioF()));
        } else if (event->type() == QEvent::Enter) {
            if (QApplication::overrideCursor())
                QApplication::restoreOverrideCursor();
            QApplication::setOverrideCursor(Qt::PointingHandCursor);
            m_cursorOverridden = true;
        } else if (event->type() == QEvent::Leave) {
            QApplication::restoreOverrideCursor();
            m_cursorOverridden = false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Keyboard::hideEvent(QHideEvent *event)
{
    // Esc hides the keyboard under the pointer, and no Leave may follow: the
    // hand would then stay on every other window of the panel.
    if (m_cursorOverridden) {
        QApplication::restoreOverrideCursor();
        m_cursorOverridden = false;
    }
    QWidget::hideEvent(event);
}

void Keyboard::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_lastPosX = qRound(event->screenPos().x());
        m_lastPosY = qRound(event->screenPos().y());
    }
    QWidget::mousePressEvent(event);
}

void Keyboard::mouseMoveEvent(QMouseEvent *event)
{
    if (int(m_workMode) <= kLastUserLayout && m_dragging) {
        const int x = qRound(event->screenPos().x());
        const int y = qRound(event->screenPos().y());
        move(pos() + QPoint(x - m_lastPosX, y - m_lastPosY));
        m_lastPosX = x;
        m_lastPosY = y;
    }
    QWidget::mouseMoveEvent(event);
}

void Keyboard::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}
