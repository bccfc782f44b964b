#include "lexicon/texteditwin.h"

#include "common/messagebox.h"
#include "lexicon/tablefile.h"
#include "lexicon/textfinddialog.h"

#include <QAction>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QDebug>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextDocument>
#include <QWindow>

namespace {

// Shows a box and makes sure it has been drawn before the caller blocks the
// event loop with a long conversion.
void show_and_draw(QWidget *box)
{
    box->show();
    box->raise();
    QDeadlineTimer deadline(1000);
    while (!deadline.hasExpired() && !(box->windowHandle() && box->windowHandle()->isExposed()))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    box->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

TextEditWin::TextEditWin(QWidget *parent) : QMainWindow(parent)
{
    // 1. Form and actions; a tool window that stays on top.
    setup_form();
    m_findAction = new QAction(QStringLiteral("查找(&F)"), this);
    m_findAction->setShortcut(QKeySequence(QStringLiteral("ctrl+f")));
    m_saveAction = new QAction(QStringLiteral("保存(&S)"), this);
    m_saveAction->setShortcut(QKeySequence(QStringLiteral("ctrl+s")));
    m_exitAction = new QAction(QStringLiteral("退出(&E)"), this);
    m_exitAction->setShortcut(QKeySequence(QStringLiteral("ctrl+e")));
    for (QAction *a : {m_findAction, m_saveAction, m_exitAction})
        ui.menubar->addAction(a);
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    m_editCount = 0;

    // 2. The find dialog.
    m_findDialog = new TextFindDialog(this);

    // 3. Home position, centred on the desktop.
    const QRect desktop = QGuiApplication::primaryScreen()
                              ? QGuiApplication::primaryScreen()->geometry()
                              : QRect(0, 0, 1280, 1024);
    m_homeX = (desktop.width() - width()) / 2;
    m_homeY = (desktop.height() - height()) / 2;

    // 4. Wiring.
    connect(m_findAction, &QAction::triggered, this, &TextEditWin::slot_open_find_dialog);
    connect(m_saveAction, &QAction::triggered, this, &TextEditWin::slot_save_text);
    connect(m_exitAction, &QAction::triggered, this, &TextEditWin::slot_close_win);
    connect(ui.plainTextEdit, &QPlainTextEdit::textChanged, this,
            &TextEditWin::slot_text_is_changed);
    connect(m_findDialog, &TextFindDialog::signal_find_text, this, &TextEditWin::slot_find_text);

    // 5. The quick-input table's default, when there is none yet.
    create_quick_table_file_if_missing();
}

void TextEditWin::setup_form()
{
    setObjectName(QStringLiteral("TextEditWin"));
    setWindowTitle(QStringLiteral("userword"));
    resize(800, 600);
    ui.centralwidget = new QWidget(this);
    ui.centralwidget->setObjectName(QStringLiteral("centralwidget"));
    ui.horizontalLayout = new QHBoxLayout(ui.centralwidget);
    ui.horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    ui.horizontalLayout->setSpacing(0);
    ui.horizontalLayout->setContentsMargins(0, 0, 0, 0);
    ui.plainTextEdit = new QPlainTextEdit(ui.centralwidget);
    ui.plainTextEdit->setObjectName(QStringLiteral("plainTextEdit"));
    ui.plainTextEdit->setAccessibleName(QStringLiteral("文件内容"));
    QFont font = ui.plainTextEdit->font();
    font.setPointSize(12);
    ui.plainTextEdit->setFont(font);
    ui.horizontalLayout->addWidget(ui.plainTextEdit);
    setCentralWidget(ui.centralwidget);
    ui.menubar = new QMenuBar(this);
    ui.menubar->setObjectName(QStringLiteral("menubar"));
    setMenuBar(ui.menubar);
}

void TextEditWin::slot_open_textEdit_win(TextEditMode mode)
{
    if (int(mode) < EDIT_USER_WORD || int(mode) > EDIT_PINYIN_TABLE)
        return;
    // The window may still show another file: until the new one is ready,
    // a save must go where that text came from.
    const QString path = table_edit_path(mode);
    if (is_code_table_mode(mode)) {
        auto *box = new QMessageBox;
        box->setWindowFlag(Qt::FramelessWindowHint);
        box->setIcon(QMessageBox::NoIcon);
        box->setStandardButtons(QMessageBox::NoButton);
        box->setText(QStringLiteral("正在打开......"));
        show_and_draw(box);
        const bool ok = export_table_text(mode, path);
        delete box;
        if (!ok)
            return;
    }
    m_mode = mode;
    m_filePath = path;
    load_file_into_editor();
}

void TextEditWin::load_file_into_editor()
{
    m_editCount = 0;
    QString text;
    if (read_table_file(m_filePath, &text)) {
        setWindowTitle(m_filePath + QStringLiteral("[*]"));
        ui.plainTextEdit->setPlainText(text);
        move(m_homeX, m_homeY);
    } else {
        setWindowTitle(QStringLiteral("文件打开失败!"));
        ui.plainTextEdit->setPlainText(QString());
    }
    // Loading is not an edit, whether or not it raised textChanged.
    m_editCount = 1;
    show();
    setWindowModified(false);
    activateWindow();
    raise();
}

void TextEditWin::slot_text_is_changed()
{
    if (m_editCount == 0) {
        m_editCount = 1;
    } else if (m_editCount == 1) {
        m_editCount = 2;
        setWindowModified(true);
    }
}

// The text as typed: line and paragraph breaks become line feeds, but
// unlike toPlainText() non-breaking spaces stay what they are.
QString TextEditWin::editor_text() const
{
    QString text = ui.plainTextEdit->document()->toRawText();
    for (QChar &c : text)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
    return text;
}

// The edits are still in the window and still marked as unsaved: the user
// can free some space, or correct the line, and save again.
void TextEditWin::report_save_failure()
{
    show_notice(this, QMessageBox::Warning,
                QStringLiteral("保存失败！\n文件：%1\n原因：%2")
                    .arg(m_saveFailure.file, m_saveFailure.reason));
}

bool TextEditWin::save_text_to_file()
{
    if (!save_table_text(m_mode, m_filePath, editor_text(), &m_saveFailure))
        return false;
    switch (m_mode) {
    case EDIT_USER_WORD:
        emit signal_userWord_file_saved();
        break;
    case EDIT_QUICK_TABLE:
        emit signal_quickTable_file_saved();
        break;
    case EDIT_SETTING:
        emit signal_setting_file_changed();
        break;
    case EDIT_WUBI_TABLE:
    case EDIT_PINYIN_TABLE:
        emit signal_imTable_file_changed();
        break;
    }
    return true;
}

void TextEditWin::slot_save_text()
{
    if (!save_text_to_file()) {
        report_save_failure();
        return;
    }
    m_editCount = 1;
    setWindowModified(false);
    show_notice(this, QMessageBox::Information, QStringLiteral("保存成功！"));
}

bool TextEditWin::close_text_win()
{
    if (m_editCount != 2)
        return true;
    const QMessageBox::StandardButton answer =
        run_message_box(this, QMessageBox::Critical, QStringLiteral("关闭之前是否保存修改？"),
                        {{QMessageBox::Yes, QStringLiteral("是(&Y)")},
                         {QMessageBox::No, QStringLiteral("否(&N)")},
                         {QMessageBox::Cancel, QStringLiteral("取消(&C)")}},
                        QMessageBox::Yes);
    switch (answer) {
    case QMessageBox::Yes:
        if (save_text_to_file())
            return true;
        // Closing now would throw the edits away.
        qWarning().noquote() << m_filePath << "save failed!";
        report_save_failure();
        return false;
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

void TextEditWin::closeEvent(QCloseEvent *event)
{
    if (!close_text_win()) {
        event->ignore();
        return;
    }
    // What was in the window has been dealt with: a later close of the
    // hidden window asks nothing.
    m_editCount = 0;
    setWindowModified(false);
    if (m_findDialog->isVisible())
        m_findDialog->close();
    event->accept();
}

void TextEditWin::slot_close_win()
{
    close();
}

void TextEditWin::slot_open_find_dialog()
{
    m_findDialog->set_find_text(ui.plainTextEdit->textCursor().selectedText());
    m_findDialog->show();
    m_findDialog->raise();
    m_findDialog->activateWindow();
}

void TextEditWin::slot_find_text(const QString &text, bool prevFlg, bool caseSensitiveFlg,
                                 bool wholeWordMatchFlg)
{
    QTextDocument::FindFlags flags;
    if (prevFlg)
        flags |= QTextDocument::FindBackward;
    if (caseSensitiveFlg)
        flags |= QTextDocument::FindCaseSensitively;
    if (wholeWordMatchFlg)
        flags |= QTextDocument::FindWholeWords;
    ui.plainTextEdit->find(text, flags);
}
