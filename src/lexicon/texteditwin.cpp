#include "lexicon/texteditwin.h"

#include "common/datadir.h"
#include "common/messagebox.h"
#include "convert/tarnelconversiontool.h"
#include "lexicon/defaultfiles.h"
#include "lexicon/lexicontoolwin.h"
#include "lexicon/textfinddialog.h"
#include "lexicon/userwordfile.h"
#include "settings/settings.h"

#include <QAction>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextDocument>
#include <QWindow>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString table_text_path(TextEditMode mode)
{
    const QString dir = table_text_dir();
    if (dir.isEmpty())
        return QString();
    return dir + (mode == EDIT_WUBI_TABLE ? QStringLiteral("/tarnel_sys.txt")
                                          : QStringLiteral("/tarnel_pinyin.txt"));
}

QString table_in_use_for(TextEditMode mode)
{
    return table_in_use_path(mode == EDIT_WUBI_TABLE ? QStringLiteral("corelex.mb")
                                                     : QStringLiteral("attach.mb"));
}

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

QString table_text_dir()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString dir = !runtime.isEmpty() && QFileInfo(runtime).isDir()
                            ? runtime + QStringLiteral("/tarnel")
                            : QDir::tempPath() + QStringLiteral("/tarnel-%1").arg(::getuid());
    const QByteArray native = QFile::encodeName(dir);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        qWarning().noquote() << dir << " create failed!";
        return QString();
    }
    // Someone else may have made the name first in a shared temporary
    // directory: use it only if it is our own directory and nobody else's.
    struct stat st
    {
    };
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
        qWarning().noquote() << dir << " is invalid!";
        return QString();
    }
    if ((st.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0) {
        qWarning().noquote() << dir << " is invalid!";
        return QString();
    }
    return dir;
}

QString quick_table_file_path()
{
    return tarnel_data_path(QStringLiteral("data/quick_table.txt"));
}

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

    // 5. The quick-input table's default, when there is none yet. No flag,
    //    no signal: the engine finds it at its next start.
    const QString quickTable = quick_table_file_path();
    if (!QFileInfo::exists(quickTable))
        write_file_atomically(quickTable, default_quick_table_file());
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
    // The window may still show another file: until the new one is ready,
    // a save must go where that text came from.
    QString path;
    switch (mode) {
    case EDIT_USER_WORD:
        path = user_word_file_path();
        break;
    case EDIT_QUICK_TABLE:
        path = quick_table_file_path();
        break;
    case EDIT_SETTING:
        path = Settings::config_file_path();
        break;
    case EDIT_WUBI_TABLE:
    case EDIT_PINYIN_TABLE: {
        path = table_text_path(mode);
        auto *box = new QMessageBox;
        box->setWindowFlag(Qt::FramelessWindowHint);
        box->setIcon(QMessageBox::NoIcon);
        box->setStandardButtons(QMessageBox::NoButton);
        box->setText(QStringLiteral("正在打开......"));
        show_and_draw(box);
        int count = 0;
        const bool ok =
            !path.isEmpty() && mb2txt(path.toUtf8().constData(),
                                      table_in_use_for(mode).toUtf8().constData(), &count) != 0;
        delete box;
        if (!ok) {
            qWarning().noquote() << "convert mb to txt failed!" << tarnel_conversion_last_error();
            return;
        }
        break;
    }
    default:
        return;
    }
    m_mode = mode;
    m_filePath = path;
    load_file_into_editor();
}

void TextEditWin::load_file_into_editor()
{
    QFile file(m_filePath);
    m_editCount = 0;
    if (file.open(QIODevice::ReadWrite | QIODevice::Text)) {
        setWindowTitle(m_filePath + QStringLiteral("[*]"));
        // Sized: fromUtf8(QByteArray) would stop at a zero byte, and saving
        // would then drop the rest of the file.
        const QByteArray content = file.readAll();
        ui.plainTextEdit->setPlainText(QString::fromUtf8(content.constData(), content.size()));
        move(m_homeX, m_homeY);
    } else {
        qWarning().noquote() << m_filePath << " open failed!";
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

bool TextEditWin::save_failed(const QString &file, const QString &reason)
{
    m_failedFile = file;
    m_failureReason = reason;
    return false;
}

// The edits are still in the window and still marked as unsaved: the user
// can free some space, or correct the line, and save again.
void TextEditWin::report_save_failure()
{
    show_notice(
        this, QMessageBox::Warning,
        QStringLiteral("保存失败！\n文件：%1\n原因：%2").arg(m_failedFile, m_failureReason));
}

bool TextEditWin::save_text_to_file()
{
    if (m_filePath.isEmpty())
        return save_failed(QStringLiteral("-"), QStringLiteral("没有可写入的文件"));
    const QString text = editor_text();
    QString error;
    switch (m_mode) {
    case EDIT_USER_WORD: {
        // Every line must be a pair the engine reads as meant; one that is
        // not keeps the whole text out of the file.
        const QStringList lines = text.split(QLatin1Char('\n'));
        UserWordFault fault = UserWordFault::None;
        const int bad = find_invalid_user_word_line(lines, &fault);
        if (bad >= 0) {
            qWarning().nospace() << qUtf8Printable(m_filePath) << " line " << bad + 1 << " "
                                 << lines.at(bad) << " is invalid! "
                                 << user_word_fault_reason(fault);
            constexpr int kShown = 40;
            const QString shown = lines.at(bad).size() > kShown
                                      ? lines.at(bad).left(kShown) + QStringLiteral("……")
                                      : lines.at(bad);
            return save_failed(m_filePath, QStringLiteral("第%1行“%2”%3")
                                               .arg(bad + 1)
                                               .arg(shown, user_word_fault_message(fault)));
        }
        if (!write_text_lines_atomically(m_filePath, normalized_user_word_lines(lines), &error))
            return save_failed(m_filePath, error);
        emit signal_userWord_file_saved();
        return true;
    }
    case EDIT_QUICK_TABLE:
        if (!write_file_atomically(m_filePath, text.toUtf8(), &error))
            return save_failed(m_filePath, error);
        Settings::save_quickTable_change_flg_to_file(1);
        emit signal_quickTable_file_saved();
        return true;
    case EDIT_SETTING:
        if (!write_file_atomically(m_filePath, text.toUtf8(), &error))
            return save_failed(m_filePath, error);
        Settings::load_all_setting_data_from_file();
        emit signal_setting_file_changed();
        return true;
    case EDIT_WUBI_TABLE:
    case EDIT_PINYIN_TABLE: {
        if (!write_file_atomically(m_filePath, text.toUtf8(), &error))
            return save_failed(m_filePath, error);
        // txt2mb replaces the table in use only with a complete new table;
        // text it refuses leaves the table as it was.
        const QString table = table_in_use_for(m_mode);
        int count = 0;
        if (!txt2mb(m_filePath.toUtf8().constData(), table.toUtf8().constData(), &count)) {
            const QString why = QString::fromUtf8(tarnel_conversion_last_error());
            qWarning().noquote() << "convert txt to mb failed!" << why;
            return save_failed(table,
                               QStringLiteral("码表文本格式错误，或码表无法写入（%1）").arg(why));
        }
        Settings::save_ime_table_changed_flg_to_file(1);
        emit signal_imTable_file_changed();
        return true;
    }
    }
    return save_failed(m_filePath, QStringLiteral("没有可写入的文件"));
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
