/*
 * Builds the find dialog's widgets in code and turns each button press into one signal_find_text
 * carrying the typed text, the direction and both check boxes, so the editor that receives the
 * signal does the searching. The buttons reach their slots only through connectSlotsByName, which
 * matches the object names set here against the on_btnNext_clicked and on_btnPrev_clicked slot
 * names.
 */
#include "lexicon/textfinddialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TextFindDialog::TextFindDialog(QWidget *parent) : QDialog(parent)
{
    setup_form();
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    // Replaces the placeholder title that setup_form sets.
    setWindowTitle(QStringLiteral("查找"));
}

void TextFindDialog::setup_form()
{
    setObjectName(QStringLiteral("TextFindDialog"));
    setWindowTitle(QStringLiteral("Dialog"));

    ui.label = new QLabel(QStringLiteral("查找内容"), this);
    ui.label->setObjectName(QStringLiteral("label"));
    ui.lineEdit = new QLineEdit(this);
    ui.lineEdit->setObjectName(QStringLiteral("lineEdit"));
    ui.label->setBuddy(ui.lineEdit);

    ui.btnNext = new QPushButton(QStringLiteral("下一个(&N)"), this);
    ui.btnNext->setObjectName(QStringLiteral("btnNext"));
    ui.btnNext->setShortcut(QKeySequence(QStringLiteral("N")));
    // As the default button, 下一个 is what Enter in the line edit presses, so Enter searches
    // forwards.
    ui.btnNext->setDefault(true);
    ui.btnPrev = new QPushButton(QStringLiteral("上一个(&P)"), this);
    ui.btnPrev->setObjectName(QStringLiteral("btnPrev"));
    ui.btnPrev->setShortcut(QKeySequence(QStringLiteral("P")));

    ui.ckbCaseSensitive = new QCheckBox(QStringLiteral("区分大小写(&C)"), this);
    ui.ckbCaseSensitive->setObjectName(QStringLiteral("ckbCaseSensitive"));
    ui.ckbCaseSensitive->setShortcut(QKeySequence(QStringLiteral("C")));
    ui.ckbWholeWordMatch = new QCheckBox(QStringLiteral("全词匹配(&W)"), this);
    ui.ckbWholeWordMatch->setObjectName(QStringLiteral("ckbWholeWordMatch"));
    ui.ckbWholeWordMatch->setShortcut(QKeySequence(QStringLiteral("W")));

    auto *grid = new QGridLayout(this);
    grid->addWidget(ui.label, 0, 0);
    grid->addWidget(ui.lineEdit, 0, 1);
    grid->addWidget(ui.btnNext, 0, 2);
    grid->addWidget(ui.ckbCaseSensitive, 1, 1);
    grid->addWidget(ui.btnPrev, 1, 2);
    grid->addWidget(ui.ckbWholeWordMatch, 2, 1);
    grid->setColumnMinimumWidth(1, 220);

    // This must run after every widget has its object name: it connects on_<objectName>_clicked
    // slots by name, so renaming btnNext or btnPrev would quietly leave that button unconnected.
    QMetaObject::connectSlotsByName(this);
}

void TextFindDialog::set_find_text(const QString &text)
{
    ui.lineEdit->setText(text);
    // With the preset text selected, the user can type over it at once.
    ui.lineEdit->selectAll();
}

void TextFindDialog::on_btnNext_clicked()
{
    emit signal_find_text(ui.lineEdit->text(), false, ui.ckbCaseSensitive->isChecked(),
                          ui.ckbWholeWordMatch->isChecked());
}

void TextFindDialog::on_btnPrev_clicked()
{
    // The second argument is true here, which asks the editor to search backwards.
    emit signal_find_text(ui.lineEdit->text(), true, ui.ckbCaseSensitive->isChecked(),
                          ui.ckbWholeWordMatch->isChecked());
}
