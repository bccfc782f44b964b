#include "keyboard/keypad.h"

#include "common/hidpi.h"
#include "keyboard/keybutton.h"
#include "keyboard/keygeometry.h"
#include "settings/settings.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDebug>
#include <QFile>
#include <QFrame>
#include <QPainter>
#include <QPixmap>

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
    // The keyboard picture is drawn by KeyPad::eventFilter(), not by a
    // border-image sheet: a sheet decodes the picture as soon as the frame
    // is made, for every keyboard, long before any of them is shown.

    for (const vkgeo::KeyGeometry &g : vkgeo::kKeys) {
        auto *key = new KeyButton(keyboard);
        key->setObjectName(QLatin1String(g.objectName));
        key->setGeometry(g.x, g.y, g.w, g.h);
        key->setText(QString());
        key->set_cap(g.id, QString::fromUtf8(g.cap));
        key->setFocusPolicy(Qt::NoFocus);
        keys[size_t(g.id)] = key;
    }
}

KeyPad::KeyPad(VirtualKeyboardMode mode, QWidget *parent)
    : QWidget(parent), m_form(new KeyboardForm), m_keyGroup(new QButtonGroup(this))
{
    m_form->setup_ui(this);
    m_form->frame->installEventFilter(this);
    init_keyboard_keygroup();
    set_work_mode(mode);

    // The key field takes its sheet when it is first polished, see event():
    // when shown, or when the window holding it is.
}

KeyPad::~KeyPad()
{
    delete m_form;
}

void KeyPad::ensure_styled()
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

bool KeyPad::event(QEvent *event)
{
    if (event->type() == QEvent::Polish)
        ensure_styled();
    return QWidget::event(event);
}

void KeyPad::init_keyboard_keygroup()
{
    for (const vkgeo::KeyGeometry &g : vkgeo::kKeys) {
        KeyButton *key = m_form->keys[size_t(g.id)];
        m_keyGroup->addButton(key, g.id);
        if (g.id < vkgeo::kSymbolKeyCount)
            key->set_key_name(QString::fromUtf8(g.keyName));
    }
    connect(m_keyGroup, &QButtonGroup::idClicked, this, &KeyPad::handle_key_clicked);
}

KeyButton *KeyPad::key(int id) const
{
    if (id < 0 || id >= vkgeo::kKeyCount)
        return nullptr;
    return m_form->keys[size_t(id)];
}

void KeyPad::set_work_mode(VirtualKeyboardMode mode)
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

void KeyPad::update_keyboard_button()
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

void KeyPad::update_customkey_button(SymbolKeyIdx idx, const QString &normal, const QString &shift)
{
    KeyButton *k = key(int(idx));
    if (!k || int(idx) >= vkgeo::kSymbolKeyCount)
        return;
    k->set_custom_symbol(normal, shift);
    k->update();
}

void KeyPad::handle_key_clicked(int idx)
{
    if (m_workMode != VK_CUSTOM_CHAR && m_workMode != VK_CUSTOM_MARK)
        return;
    if (idx < 0 || idx >= vkgeo::kKeyCount)
        return;
    const SymbolKeyIdx keyIdx = SymbolKeyIdx(idx);
    CustomKeyValue value;
    if (idx < vkgeo::kSymbolKeyCount)
        value = Settings::get_custom_key_info(keyIdx);
    emit signal_custom_key_clicked(keyIdx, m_form->keys[size_t(idx)]->get_key_name(), value);
}

bool KeyPad::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_form->frame) {
        if (event->type() == QEvent::Paint) {
            // The picture is exactly the frame's size: drawn 1:1, as a
            // border-image would draw it.
            QPainter painter(m_form->frame);
            painter.drawPixmap(m_form->frame->rect(),
                               pixmap_for_ratio(QStringLiteral(":/image/keyboard/vk.png"),
                                                m_form->frame->devicePixelRatioF()));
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

void KeyPad::hideEvent(QHideEvent *event)
{
    // Esc hides the keyboard under the pointer, and no Leave may follow: the
    // hand would then stay on every other window of the panel.
    if (m_cursorOverridden) {
        QApplication::restoreOverrideCursor();
        m_cursorOverridden = false;
    }
    QWidget::hideEvent(event);
}
