/*
 * Builds and runs a small frameless modal dialog that edits the normal and Shift symbols of one
 * custom key. setupUi places every widget at a fixed spot inside one bordered frame. The
 * constructor links the on_ slots by object name, centres the window on the primary screen and
 * keeps that spot as its home. Callers fill the fields with set_custom_symbol before exec. OK
 * drops a lone space from each field, emits both texts and closes; Cancel and Close only close,
 * and every close moves the window back home.
 */
#include "settingwin/customkeydialog.h"

#include "common/framelesschrome.h"
#include "common/textunits.h"

#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>

namespace {

// The widget is owned by parent, so Qt deletes it with the dialog. connectSlotsByName matches the
// on_<name>_<signal> slots against the object name set here.
template <typename W> W *make(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(geometry);
    return w;
}

// A symbol field holds one character, which may be a surrogate pair (a
// symbol outside the Basic Multilingual Plane): a length limit of one UTF-16
// unit would keep half of it.
void limit_to_one_character(QLineEdit *field)
{
    // Two UTF-16 units hold one surrogate pair. The validator then refuses a second character,
    // because '.?' matches at most one code point. For example, "ab" fits the length of 2 but is
    // refused, while one non-BMP symbol passes and the empty text passes too.
    field->setMaxLength(2);
    field->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral(".?"), QRegularExpression::DotMatchesEverythingOption),
        field));
}

QString first_character(const QString &text)
{
    // Cuts the text at the UTF-16 offset that codepoint_pos_to_utf16 gives for position 1. A
    // stored value longer than one character is then shown only as much as the field's validator
    // would accept; an empty text stays empty.
    return text.left(codepoint_pos_to_utf16(text, 1));
}

} // namespace

void Ui_CustomKeyDialog::setupUi(QDialog *dialog)
{
    dialog->setObjectName(QStringLiteral("CustomKeyDialog"));
    dialog->setWindowTitle(QStringLiteral("Dialog"));
    // The frame below covers exactly these 320 by 220 pixels, so a fixed size keeps its border on
    // the window's edge.
    dialog->setFixedSize(320, 220);
    QFont base = dialog->font();
    base.setPointSize(11);
    dialog->setFont(base);

    frame = make<QFrame>(dialog, "frame", QRect(0, 0, 320, 220));
    frame->setStyleSheet(QStringLiteral(
        "#frame{background-color: rgb(255, 255, 255);border: 1px solid rgb(10, 120, 203);}"
        "QLabel, QLineEdit, QPushButton{color: rgb(56, 56, 56);}"));

    label = make<QLabel>(frame, "label", QRect(0, 0, 320, 32));
    label->setText(QStringLiteral("键盘字符自定义"));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(
        QStringLiteral("color: rgb(255, 255, 255);\nbackground-color: rgb(10, 120, 203);"));
    btnClose = make<QPushButton>(frame, "btnClose", QRect(288, 0, 32, 32));
    // Clicking the close button does not take focus away from the symbol fields.
    btnClose->setFocusPolicy(Qt::NoFocus);
    btnClose->setStyleSheet(QLatin1String(chrome::kCloseActive));

    label_4 = make<QLabel>(frame, "label_4", QRect(40, 52, 150, 28));
    label_4->setText(QStringLiteral("要设置的键盘字符："));
    labelKeyName = make<QLabel>(frame, "labelKeyName", QRect(190, 52, 100, 28));
    QFont keyFont = labelKeyName->font();
    keyFont.setBold(true);
    labelKeyName->setFont(keyFont);

    label_3 = make<QLabel>(frame, "label_3", QRect(40, 92, 80, 28));
    label_3->setText(QStringLiteral("正常字符"));
    ledtComm = make<QLineEdit>(frame, "ledtComm", QRect(130, 92, 60, 28));
    limit_to_one_character(ledtComm);
    ledtComm->setAlignment(Qt::AlignCenter);

    label_2 = make<QLabel>(frame, "label_2", QRect(40, 130, 80, 28));
    label_2->setText(QStringLiteral("上档字符"));
    ledtShift = make<QLineEdit>(frame, "ledtShift", QRect(130, 130, 60, 28));
    limit_to_one_character(ledtShift);
    ledtShift->setAlignment(Qt::AlignCenter);

    btnOk = make<QPushButton>(frame, "btnOk", QRect(70, 175, 80, 30));
    btnOk->setText(QStringLiteral("确认"));
    // As the default button, OK is triggered by Enter pressed in either field.
    btnOk->setDefault(true);
    btnCancle = make<QPushButton>(frame, "btnCancle", QRect(170, 175, 80, 30));
    btnCancle->setText(QStringLiteral("取消"));
}

CustomKeyDialog::CustomKeyDialog(QWidget *parent) : QDialog(parent)
{
    ui.setupUi(this);
    // Links the three on_ slots to btnOk, btnCancle and btnClose by their object names. Renaming a
    // button or a slot breaks the link without any error.
    QMetaObject::connectSlotsByName(this);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);

    // Without a primary screen the home position stays at the default QPoint, (0, 0).
    if (QScreen *screen = QGuiApplication::primaryScreen())
        m_homePos = screen->availableGeometry().center() - rect().center();
    move(m_homePos);

    // The dialog watches itself for activation changes and the close button for hover; eventFilter
    // below handles both.
    installEventFilter(this);
    ui.btnClose->installEventFilter(this);
}

void CustomKeyDialog::set_custom_symbol(VirtualKeyboardMode mode, const QString &keyName,
                                        const QString &commSymbol, const QString &shiftSymbol)
{
    ui.labelKeyName->setText(keyName);
    // A digit key keeps typing its digit on the punctuation keyboard; only
    // its Shift symbol is the user's to choose there.
    if (mode == VK_CUSTOM_MARK && !keyName.isEmpty() && keyName.at(0).isDigit()) {
        // The disabled field is emptied, so OK emits an empty normal symbol for a digit key.
        ui.ledtComm->clear();
        ui.ledtComm->setEnabled(false);
    } else {
        ui.ledtComm->setEnabled(true);
        ui.ledtComm->setText(first_character(commSymbol));
    }
    ui.ledtShift->setText(first_character(shiftSymbol));
    // Focus goes to the first field the user may edit.
    if (ui.ledtComm->isEnabled())
        ui.ledtComm->setFocus();
    else
        ui.ledtShift->setFocus();
}

void CustomKeyDialog::on_btnOk_clicked()
{
    // Spaces separate the values in config.ini: a symbol cannot be one.
    if (ui.ledtComm->text() == QLatin1String(" "))
        ui.ledtComm->clear();
    if (ui.ledtShift->text() == QLatin1String(" "))
        ui.ledtShift->clear();
    // Both texts go out even when empty, so clearing a field stores an empty symbol.
    emit signal_custom_ok_btn_clicked(ui.ledtComm->text(), ui.ledtShift->text());
    close_to_home();
}

void CustomKeyDialog::on_btnCancle_clicked()
{
    close_to_home();
}

void CustomKeyDialog::on_btnClose_clicked()
{
    close_to_home();
}

void CustomKeyDialog::close_to_home()
{
    // accept() ends the exec() loop. Moving back afterwards makes a dialog that was moved while
    // open reappear at its home position next time.
    accept();
    move(m_homePos);
}

bool CustomKeyDialog::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == this) {
        if (type == QEvent::WindowActivate || type == QEvent::WindowDeactivate)
            chrome::show_activation(ui.label, ui.btnClose, type == QEvent::WindowActivate);
    } else if (watched == ui.btnClose) {
        if (type == QEvent::Enter || type == QEvent::Leave)
            chrome::show_close_hover(ui.btnClose, type == QEvent::Enter, isActiveWindow());
    }
    // The filter only repaints and never consumes an event; each event still reaches its target.
    return QDialog::eventFilter(watched, event);
}
