// The widget tree of the backup dialog, built in code: a title bar with its
// close button, and a stack of two pages (busy and result). Object names
// are the ones the style sheets and tests address.
#pragma once

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

// Pointers to the dialog's widgets, all created by setupUi as children of the dialog or its pages,
// so Qt's parent ownership deletes them with the dialog; none may be read before setupUi runs.
class Ui_BackupDialog
{
public:
    // Added with stretch 1 in the title row, so it takes all the width left of the 32 by 32 close
    // button.
    QLabel *labelWin;
    QPushButton *btnClose;
    // Page order follows addWidget: pageBackupRestore is index 0, pagePrompt index 1.
    QStackedWidget *stackedWidget;
    QWidget *pageBackupRestore;
    QLabel *label;
    QProgressBar *progressBar;
    QWidget *pagePrompt;
    QLabel *labelPrompt;
    QLabel *labelDir;
    QPushButton *btnOk;

    void setupUi(QDialog *dialog)
    {
        dialog->setObjectName(QStringLiteral("BackupDialog"));
        dialog->resize(420, 200);
        // Zero margins and spacing let the title bar reach the dialog's edges and sit directly on
        // the stack.
        auto *root = new QVBoxLayout(dialog);
        root->setContentsMargins(0, 0, 0, 0);
        root->setSpacing(0);

        auto *title = new QHBoxLayout();
        title->setSpacing(0);
        labelWin = new QLabel(dialog);
        labelWin->setObjectName(QStringLiteral("labelWin"));
        labelWin->setFixedHeight(32);
        labelWin->setStyleSheet(
            QStringLiteral("color: rgb(255, 255, 255);\nbackground-color: rgb(10, 120, 203);"));
        btnClose = new QPushButton(dialog);
        btnClose->setObjectName(QStringLiteral("btnClose"));
        btnClose->setFixedSize(32, 32);
        // Without focus the close button cannot be pressed from the keyboard by focus alone.
        btnClose->setFocusPolicy(Qt::NoFocus);
        // The id selector limits the image rule to this button, which then draws only the resource
        // image.
        btnClose->setStyleSheet(QStringLiteral(
            "#btnClose\n{\n    border-image: url(:/image/setting/close1.png);\n}\n"));
        title->addWidget(labelWin, 1);
        title->addWidget(btnClose);
        root->addLayout(title);

        stackedWidget = new QStackedWidget(dialog);
        stackedWidget->setObjectName(QStringLiteral("stackedWidget"));

        // The pages go into the stack while still empty: the stack shows its
        // current page at once, and showing a page with its controls already
        // in it would polish them and lay them out long before anyone sees
        // the dialog.
        pageBackupRestore = new QWidget(stackedWidget);
        pageBackupRestore->setObjectName(QStringLiteral("pageBackupRestore"));
        stackedWidget->addWidget(pageBackupRestore);
        pagePrompt = new QWidget(stackedWidget);
        pagePrompt->setObjectName(QStringLiteral("pagePrompt"));
        stackedWidget->addWidget(pagePrompt);
        // The result page is current after setup; the caller switches pages from here.
        stackedWidget->setCurrentWidget(pagePrompt);

        auto *busy = new QVBoxLayout(pageBackupRestore);
        busy->setContentsMargins(30, 20, 30, 30);
        label = new QLabel(QStringLiteral("正在备份，请稍后..."), pageBackupRestore);
        label->setObjectName(QStringLiteral("label"));
        label->setAlignment(Qt::AlignCenter);
        progressBar = new QProgressBar(pageBackupRestore);
        progressBar->setObjectName(QStringLiteral("progressBar"));
        // The bar starts at 10 of the default 0 to 100 range, with its percentage text hidden.
        progressBar->setValue(10);
        progressBar->setTextVisible(false);
        progressBar->setStyleSheet(QStringLiteral(
            "QProgressBar::chunk{\nbackground-color:#0A78CB;\nwidth:10px;\nmargin:0.5px;\n}"));
        // Equal stretches above and below keep the label and bar centered vertically.
        busy->addStretch(1);
        busy->addWidget(label);
        busy->addSpacing(12);
        busy->addWidget(progressBar);
        busy->addStretch(1);

        auto *prompt = new QVBoxLayout(pagePrompt);
        prompt->setContentsMargins(30, 20, 30, 16);
        labelPrompt = new QLabel(QStringLiteral("词库与设置恢复完成！"), pagePrompt);
        labelPrompt->setObjectName(QStringLiteral("labelPrompt"));
        labelPrompt->setAlignment(Qt::AlignCenter);
        // Word wrap lets a long path break across lines, and mouse selection lets the user copy
        // it.
        labelDir = new QLabel(QStringLiteral("/home /"), pagePrompt);
        labelDir->setObjectName(QStringLiteral("labelDir"));
        labelDir->setAlignment(Qt::AlignCenter);
        labelDir->setWordWrap(true);
        labelDir->setTextInteractionFlags(Qt::TextSelectableByMouse);
        labelDir->setStyleSheet(QStringLiteral("color: rgba(56, 56, 56,128);"));
        btnOk = new QPushButton(QStringLiteral("确定"), pagePrompt);
        btnOk->setObjectName(QStringLiteral("btnOk"));
        btnOk->setStyleSheet(QStringLiteral("color: rgb(56, 56, 56);"));
        // The stretch before btnOk pushes the button to the row's right edge.
        auto *buttons = new QHBoxLayout();
        buttons->addStretch(1);
        buttons->addWidget(btnOk);
        prompt->addStretch(1);
        prompt->addWidget(labelPrompt);
        prompt->addWidget(labelDir);
        prompt->addStretch(1);
        prompt->addLayout(buttons);

        // Stretch 1 gives the stack all height below the fixed 32-pixel title row.
        root->addWidget(stackedWidget, 1);
    }
};
