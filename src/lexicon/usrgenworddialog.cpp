/*
 * Shows a fixed-size frameless dialog, built by hand, in which the user gives a word a code, and
 * owns the path of the user word file that the dialog and the host service both write through. The
 * constructor builds the controls, limits what can be typed as a code, resolves the file path and
 * writes the default file if none exists. OK runs the shared user word rule, adds the pair through
 * the userwordfile functions, then sets the change flag and emits signal_user_word_changed. The
 * public add and delete methods only touch the file. An event filter on the title label forwards
 * window activation changes to the frameless chrome.
 */
#include "lexicon/usrgenworddialog.h"

#include "common/datadir.h"
#include "common/framelesschrome.h"
#include "common/messagebox.h"
#include "lexicon/userwordfile.h"
#include "settings/settings.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {
// Builds a default font with only the point size changed; every control in setup_form takes its
// size from here.
QFont point_font(int pt)
{
    QFont f;
    f.setPointSize(pt);
    return f;
}
} // namespace

UsrGenWordDialog::UsrGenWordDialog(QWidget *parent) : QDialog(parent)
{
    // Flags first: changing them afterwards re-creates the window and
    // re-styles every control that already carries a sheet.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setup_form();

    // Typing is limited to 1 to 16 lowercase ASCII letters; the validator is parented to the
    // field, so it is deleted with it.
    ui.ledtWordCode->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^[a-z]{1,16}$")), ui.ledtWordCode));

    // The path is fixed at construction; user_word_file() returns this same value.
    m_userWordFilePath = user_word_file_path();
    // The title label is watched so that eventFilter sees its activation events.
    ui.label->installEventFilter(this);

    // Writing the default file is a change to the file like any other, so the same flag is set as
    // after a save.
    if (create_default_user_word_file(m_userWordFilePath))
        Settings::save_userWord_change_flg_to_file(1);
}

void UsrGenWordDialog::setup_form()
{
    setObjectName(QStringLiteral("UsrGenWordDialog"));
    setWindowTitle(QStringLiteral("Dialog"));
    setFixedSize(383, 239);
    setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 255);"));
    const QString textStyle = QStringLiteral("color: rgb(56, 56, 56);");

    ui.label = new QLabel(QStringLiteral("青禾造词"), this);
    ui.label->setObjectName(QStringLiteral("label"));
    ui.label->setGeometry(0, 0, 383, 31);
    ui.label->setFont(point_font(13));
    ui.label->setAlignment(Qt::AlignCenter);
    ui.label->setStyleSheet(
        QStringLiteral("background-color: rgb(10, 120, 203);\ncolor: rgb(255, 255, 255);"));

    ui.label_3 = new QLabel(QStringLiteral("词组"), this);
    ui.label_3->setObjectName(QStringLiteral("label_3"));
    ui.label_3->setGeometry(60, 80, 51, 25);
    ui.label_3->setFont(point_font(14));
    ui.label_3->setStyleSheet(textStyle);

    ui.ledtWordText = new QLineEdit(this);
    ui.ledtWordText->setObjectName(QStringLiteral("ledtWordText"));
    ui.ledtWordText->setGeometry(120, 80, 181, 25);
    ui.ledtWordText->setFont(point_font(12));
    ui.ledtWordText->setStyleSheet(textStyle);

    ui.label_4 = new QLabel(QStringLiteral("编码"), this);
    ui.label_4->setObjectName(QStringLiteral("label_4"));
    ui.label_4->setGeometry(60, 120, 51, 25);
    ui.label_4->setFont(point_font(14));
    ui.label_4->setStyleSheet(textStyle);

    ui.ledtWordCode = new QLineEdit(this);
    ui.ledtWordCode->setObjectName(QStringLiteral("ledtWordCode"));
    ui.ledtWordCode->setGeometry(120, 120, 181, 25);
    ui.ledtWordCode->setFont(point_font(12));
    ui.ledtWordCode->setStyleSheet(textStyle);

    ui.btnOk = new QPushButton(QStringLiteral("确认"), this);
    ui.btnOk->setObjectName(QStringLiteral("btnOk"));
    ui.btnOk->setGeometry(120, 180, 61, 31);
    ui.btnOk->setFont(point_font(14));
    ui.btnOk->setStyleSheet(textStyle);

    ui.btnExit = new QPushButton(QStringLiteral("退出"), this);
    ui.btnExit->setObjectName(QStringLiteral("btnExit"));
    ui.btnExit->setGeometry(210, 180, 61, 31);
    ui.btnExit->setFont(point_font(14));
    ui.btnExit->setStyleSheet(textStyle);

    // Binds on_btnOk_clicked and on_btnExit_clicked through the object names set above; renaming a
    // button silently drops its slot.
    QMetaObject::connectSlotsByName(this);
}

void UsrGenWordDialog::add_user_word(const QString &word, const QString &code)
{
    add_user_word_to_file(m_userWordFilePath, word, code);
}

void UsrGenWordDialog::delete_user_word(const QString &word, const QString &code)
{
    delete_user_word_from_file(m_userWordFilePath, word, code);
}

void UsrGenWordDialog::slot_show_dialog(const QString &wordText, const QString &wordCode)
{
    ui.ledtWordText->setText(wordText);
    ui.ledtWordCode->setText(wordCode);
    // Blocks in a modal loop until accept() is called by either button.
    exec();
}

void UsrGenWordDialog::slot_userWord_file_saved()
{
    // Called after the editor has written the file: the same flag and signal as a successful OK.
    Settings::save_userWord_change_flg_to_file(1);
    emit signal_user_word_changed();
}

void UsrGenWordDialog::on_btnOk_clicked()
{
    const QString word = ui.ledtWordText->text();
    const QString code = ui.ledtWordCode->text();
    // The fields may have been filled by the engine, past the validator: the
    // pair must still be one line of the file that means what it says.
    const UserWordFault fault = check_user_word(word, code);
    if (fault != UserWordFault::None) {
        show_notice(this, QMessageBox::Warning, user_word_fault_message(fault));
        return;
    }
    add_user_word(word, code);
    // Closes the modal loop that slot_show_dialog started; the fields keep their text for the next
    // opening.
    accept();
    Settings::save_userWord_change_flg_to_file(1);
    emit signal_user_word_changed();
}

void UsrGenWordDialog::on_btnExit_clicked()
{
    // Exit also ends with accept(), so the dialog's result code does not tell Exit from OK.
    ui.ledtWordText->clear();
    ui.ledtWordCode->clear();
    accept();
}

bool UsrGenWordDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Only the title label's events are inspected; all others pass straight to the base filter.
    if (watched == ui.label) {
        if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
            chrome::show_activation(ui.label, nullptr, event->type() == QEvent::WindowActivate);
    }
    return QDialog::eventFilter(watched, event);
}
