/*
 * Builds the lexicon toolbox window by hand and drives its operations. Table dumps and builds hand
 * their paths to a LexiconWorker living on m_thread, start the thread, then block in a modal
 * progress box whose buttons slot_process_updated rewrites when the queued result arrives. The
 * button that closes the box decides what follows, such as replacing the table in use or waiting
 * for a cancelled run. User-word operations run on the GUI thread and report with a notice, and
 * the event filter restyles title and close button on activation and hover.
 */
#include "lexicon/lexicontoolwin.h"

#include "common/datadir.h"
#include "common/framelesschrome.h"
#include "common/globals.h"
#include "common/lazyicon.h"
#include "common/messagebox.h"
#include "lexicon/tablefile.h"
#include "lexicon/userwordfile.h"
#include "settings/settings.h"

#include <QAbstractButton>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QThread>

namespace {

QString home_dir()
{
    // Read on each call; an unset HOME yields an empty string, so the paths built from it begin
    // with '/'.
    return QString::fromLocal8Bit(qgetenv("HOME"));
}

// Shown by on_btnHelp_clicked, each entry followed by a newline and the whole text by one more.
const char *const kHelpLines[] = {
    "一、系统词库",
    "①导出：将词库以纯文本格式导出，供用户编辑、修改。",
    "②生成词库：根据用户提供的纯文本文件生成青禾的五笔",
    "    词库。这个文本文件的格式为：编码+英文空格+候选",
    "    项，如果有重码需要在同一行以英文空格分隔），整",
    "    个文件按编码顺序排列：",
    "    a 工 其",
    "    aa 式",
    "    aaaa 工 恭恭敬敬",
    "    ......",
    "",
    "二、拼音词库",
    "①导出：将词库以纯文本格式导出，供用户编辑、修改。",
    "②生成词库：同“系统词库”中的生成词库，只是这个生成的",
    "    是拼音词库。",
    "",
    "三、用户词组",
    "①导出：将词库中所有的用户词组以纯文本格式导出，供用",
    "    户编辑、修改。",
    "②批量删词：根据用户提供的文本文件从词库中删去这些词",
    "    ，其文件格式同“生成词库”。",
    "③批量加词：与“批量删词”类似，用户批量添加词组，文件",
    "    格式同“生成词库”。",
};

// Names the lines of a batch file that were refused: the first few by
// number, and how many there were.
QString refused_lines_text(const QList<int> &lines)
{
    constexpr int kNamed = 10;
    QStringList numbers;
    for (int i = 0; i < lines.size() && i < kNamed; ++i)
        numbers << QString::number(lines.at(i));
    QString text = QStringLiteral("第%1行").arg(numbers.join(QStringLiteral("、")));
    if (lines.size() > kNamed)
        text += QStringLiteral("等%1行").arg(lines.size());
    return text + QStringLiteral("含有换行或控制字符，未处理");
}

} // namespace

bool start_detached_quietly(const QString &program, const QStringList &arguments)
{
    // The object only carries the settings; startDetached launches an independent process that
    // keeps running after this local QProcess is destroyed on return.
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached();
}

LexiconToolWin::LexiconToolWin(QWidget *parent) : QWidget(parent)
{
    // 1. Form, frameless, icon and title.
    setup_form();
    setWindowFlag(Qt::FramelessWindowHint);
    // Decoded when the window is first shown, like the other tool windows' icons.
    setWindowIcon(lazy_icon(QStringLiteral(":/image/setting/logo.png")));
    setWindowTitle(QStringLiteral("青禾词库工具箱"));

    // 2. Dragging state and the home position, centred on the desktop.
    const QRect desktop = QGuiApplication::primaryScreen()
                              ? QGuiApplication::primaryScreen()->geometry()
                              : QRect(0, 0, 1280, 1024);
    // Uses the fixed 600 by 400 size set in setup_form, so the form must be built first: a 1920 by
    // 1080 screen gives 660, 340. The position is kept for on_btnClose_clicked.
    m_homeX = (desktop.width() - width()) / 2;
    m_homeY = (desktop.height() - height()) / 2;
    move(m_homeX, m_homeY);

    // 3. Title colours and the close button's pictures.
    installEventFilter(this);
    // Both go to eventFilter: the window for activation changes, the close button for hover.
    ui->btnClose->installEventFilter(this);

    // 4. The worker on its own thread; each start of the thread runs one
    //    conversion, whose result comes back queued.
    m_thread = new QThread(this);
    // No parent, because an object with a parent cannot be moved to another thread; the destructor
    // deletes it by hand.
    m_lexiconWorker = new LexiconWorker;
    m_lexiconWorker->moveToThread(m_thread);
    // The slot runs on m_thread. The thread's event loop keeps going after it returns until quit,
    // and start() does nothing on a running thread, so slot_process_updated stops it before the
    // next run.
    connect(m_thread, &QThread::started, m_lexiconWorker, &LexiconWorker::slot_start_work);
    connect(m_thread, &QThread::finished, this, &LexiconToolWin::slot_worker_thread_finished);
    // Queued, so the result is handled on the GUI thread inside the progress box's exec loop.
    connect(m_lexiconWorker, &LexiconWorker::signal_process_updated, this,
            &LexiconToolWin::slot_process_updated, Qt::QueuedConnection);

    // 5. The progress box.
    m_progressBox = new QMessageBox(this);
    m_progressBox->setWindowFlag(Qt::FramelessWindowHint);
    m_progressBox->setIcon(QMessageBox::NoIcon);
    // Records the standard button that was clicked; run_progress_box resets it to NoButton first,
    // so closing the box any other way yields NoButton.
    connect(m_progressBox, &QMessageBox::buttonClicked, this,
            [this](QAbstractButton *b) { m_progressAnswer = m_progressBox->standardButton(b); });

    // 6. Where builds are written.
    m_sysLexiconBuildPath = home_dir() + QStringLiteral("/corelex.mb");
    // Builds of both tables go to the home directory; only replace_table_in_use copies one over a
    // table in use.
    m_pinyinLexiconBuildPath = home_dir() + QStringLiteral("/attach.mb");

    // 7. Looks.
    QFile qss(QStringLiteral(":/qss/lexiconwin.qss"));
    if (qss.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(qss.readAll()));
    else
        qWarning("open qss file failed!");
}

LexiconToolWin::~LexiconToolWin()
{
    // A conversion may still run if the panel quits during one.
    lexicon_thread_quit();
    // Form holds only pointers; the widgets are children of this window and go with it. The thread
    // was stopped first because a QThread must not be running when it is destroyed.
    delete ui;
    qDebug("delete m_lexiconWorker!");
    delete m_lexiconWorker;
}

void LexiconToolWin::setup_form()
{
    ui = new Form;
    setObjectName(QStringLiteral("LexiconToolWin"));
    // The constructor sets the real title after this call.
    setWindowTitle(QStringLiteral("Form"));
    setFixedSize(600, 400);

    auto button = [this](const char *name, const QString &text, int x, int y) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(x, y, 120, 31);
        return b;
    };
    auto caption = [this](const char *name, const QString &text, int x, int y) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(x, y, 200, 31);
        return l;
    };

    // Created first so that the later sibling widgets are stacked above it.
    ui->frame = new QFrame(this);
    ui->frame->setObjectName(QStringLiteral("frame"));
    ui->frame->setGeometry(0, 0, 600, 400);

    ui->labelLexiconTool = new QLabel(QStringLiteral("青禾词库工具箱"), this);
    ui->labelLexiconTool->setObjectName(QStringLiteral("labelLexiconTool"));
    ui->labelLexiconTool->setGeometry(0, 0, 601, 31);
    ui->labelLexiconTool->setAlignment(Qt::AlignCenter);

    ui->btnClose = new QPushButton(this);
    ui->btnClose->setObjectName(QStringLiteral("btnClose"));
    ui->btnClose->setGeometry(561, 0, 40, 31);
    ui->btnClose->setFocusPolicy(Qt::NoFocus);
    ui->btnClose->setStyleSheet(QLatin1String(chrome::kCloseInactive));

    ui->label = caption("label", QStringLiteral("系统词库"), 50, 50);
    ui->btnDumpSysLexicon = button("btnDumpSysLexicon", QStringLiteral("导出"), 50, 90);
    ui->btnMakeSysLexicon = button("btnMakeSysLexicon", QStringLiteral("生成词库"), 240, 90);
    ui->btnHelp = button("btnHelp", QStringLiteral("帮助"), 420, 90);
    ui->label_2 = caption("label_2", QStringLiteral("拼音词库"), 50, 172);
    ui->btnDumpPinyinLexicon = button("btnDumpPinyinLexicon", QStringLiteral("导出"), 50, 212);
    ui->btnMakePinyinLexicon = button("btnMakePinyinLexicon", QStringLiteral("生成词库"), 240, 212);
    ui->label_3 = caption("label_3", QStringLiteral("用户词库"), 50, 300);
    ui->btnDumpUserLexicon = button("btnDumpUserLexicon", QStringLiteral("导出"), 50, 340);
    ui->btnBatchDel = button("btnBatchDel", QStringLiteral("批量删词"), 240, 340);
    ui->btnBatchAdd = button("btnBatchAdd", QStringLiteral("批量加词"), 420, 340);

    // Connects each on_<objectName>_clicked slot to its widget by name, so changing an object name
    // here disconnects its slot.
    QMetaObject::connectSlotsByName(this);
}

void LexiconToolWin::open_win()
{
    show();
    raise();
    activateWindow();
}

void LexiconToolWin::lexicon_thread_quit()
{
    // quit ends the event loop only after the running conversion returns, so wait blocks the GUI
    // thread until the library call is done.
    if (m_thread && m_thread->isRunning()) {
        m_thread->quit();
        m_thread->wait();
    }
}

void LexiconToolWin::slot_worker_thread_finished() {}

void LexiconToolWin::reset_progress_box(const QString &text)
{
    // removeButton does not delete, so each button is deleted here; the box then holds only the
    // buttons added after this call.
    for (QAbstractButton *b : m_progressBox->buttons()) {
        m_progressBox->removeButton(b);
        delete b;
    }
    m_progressBox->setText(text);
}

QMessageBox::StandardButton LexiconToolWin::run_progress_box()
{
    m_progressAnswer = QMessageBox::NoButton;
    // Blocks in a local event loop until the box closes; queued worker results are handled
    // meanwhile.
    m_progressBox->exec();
    return m_progressAnswer;
}

void LexiconToolWin::slot_process_updated(LexiconToolOp opType, int opStatus, int count)
{
    // Stopping the thread first lets the next dump or build start it again.
    lexicon_thread_quit();
    // A result that arrives after the user cancelled belongs to no box.
    if (!m_progressBox->isVisible())
        return;
    QAbstractButton *ok = m_progressBox->button(QMessageBox::Ok);
    QAbstractButton *cancel = m_progressBox->button(QMessageBox::Cancel);
    // Any status but 1 ends in a single enabled OK button; the build flow has only Cancel, so OK
    // is added there.
    if (opStatus != 1) {
        m_progressBox->setText(QStringLiteral("文件打开失败或格式错误！"));
        if (cancel)
            cancel->setEnabled(false);
        if (!ok) {
            ok = m_progressBox->addButton(QMessageBox::Ok);
            ok->setIcon(QIcon());
        }
        ok->setText(QStringLiteral("确定(&O)"));
        ok->setEnabled(true);
        ok->setFocus();
        return;
    }
    // A dump enables the OK button dump_lexicon added disabled; clicking it closes the box and
    // dump_lexicon returns without waiting.
    if (opType == OP_DUMP_SYS_LEXICON || opType == OP_DUMP_PINYIN_LEXICON) {
        m_progressBox->setText(QStringLiteral("词库导出完成！数目：%1").arg(count));
        if (cancel)
            cancel->setEnabled(false);
        if (ok) {
            ok->setEnabled(true);
            ok->setFocus();
        }
    } else if (opType == OP_MAKE_SYS_LEXICON || opType == OP_MAKE_PINYIN_LEXICON) {
        // A build swaps Cancel for Yes and No; make_lexicon acts on whichever of them closes the
        // box.
        reset_progress_box(QStringLiteral("词库生成成功，是否替换当前使用词库？"));
        QPushButton *yes = m_progressBox->addButton(QMessageBox::Yes);
        yes->setText(QStringLiteral("是(&Y)"));
        yes->setIcon(QIcon());
        QPushButton *no = m_progressBox->addButton(QMessageBox::No);
        no->setText(QStringLiteral("否(&N)"));
        no->setIcon(QIcon());
        m_progressBox->setDefaultButton(yes);
        yes->setFocus();
    }
}

void LexiconToolWin::dump_lexicon(LexiconToolOp op, const QString &name)
{
    // Example: name "corelex" proposes $HOME/corelex.txt and exports corelex.mb of the lexicon in
    // use.
    const QString target = QFileDialog::getSaveFileName(
        this, QStringLiteral("生成TXT文件"), home_dir() + QLatin1Char('/') + name + ".txt");
    if (target.isEmpty())
        return;
    // The parameters are set before start(), since slot_start_work reads them once the thread has
    // started.
    m_lexiconWorker->set_op_param(op, target, table_in_use_path(name + ".mb"));
    // A result that arrives before exec is queued and handled once the box's event loop runs.
    m_thread->start(QThread::InheritPriority);

    reset_progress_box(QStringLiteral("正在导出词库......"));
    QPushButton *ok = m_progressBox->addButton(QMessageBox::Ok);
    QPushButton *cancel = m_progressBox->addButton(QMessageBox::Cancel);
    for (QPushButton *b : {ok, cancel})
        b->setIcon(QIcon());
    cancel->setText(QStringLiteral("取消(&C)"));
    cancel->setEnabled(true);
    ok->setText(QStringLiteral("确定(&O)"));
    ok->setEnabled(false);
    if (run_progress_box() != QMessageBox::Ok)
        lexicon_thread_quit(); // cannot interrupt the library: waits for it
}

void LexiconToolWin::make_lexicon(LexiconToolOp op, const QString &buildPath, const QString &target)
{
    const QString source =
        QFileDialog::getOpenFileName(this, QStringLiteral("选择TXT文件"), home_dir());
    if (source.isEmpty())
        return;
    m_lexiconWorker->set_op_param(op, source, buildPath);
    m_thread->start(QThread::InheritPriority);

    reset_progress_box(QStringLiteral("正在生成词库......"));
    QPushButton *cancel = m_progressBox->addButton(QMessageBox::Cancel);
    cancel->setIcon(QIcon());
    cancel->setText(QStringLiteral("取消(&C)"));
    // Yes and No come from a successful build, Ok from a failure, anything else from Cancel or
    // closing the box, which waits for a build still running.
    switch (run_progress_box()) {
    case QMessageBox::Yes:
        // The flag and signal are raised only when the copy succeeded.
        if (replace_table_in_use(buildPath, target)) {
            Settings::save_ime_table_changed_flg_to_file(1);
            emit signal_ime_table_changed();
        }
        break;
    case QMessageBox::No:
        show_in_file_manager(buildPath, false);
        break;
    case QMessageBox::Ok:
        break;
    default:
        lexicon_thread_quit();
        break;
    }
}

// Puts the new table in place of the one in use in one step: a copy beside
// it, renamed over it, so the engine never finds half a table.
bool LexiconToolWin::replace_table_in_use(const QString &buildPath, const QString &target)
{
    // target is a file name such as corelex.mb, resolved in the lexicon in use.
    const QString inUse = table_in_use_path(target);
    QFile build(buildPath);
    bool ok = build.open(QIODevice::ReadOnly);
    if (!ok)
        qWarning().noquote() << buildPath << " open failed!";
    else
        ok = write_file_atomically(inUse, build.readAll());
    if (!ok)
        show_notice(this, QMessageBox::Warning, QStringLiteral("词库替换失败！"));
    return ok;
}

// The desktop's file manager on a file: selecting it where the manager can
// (nautilus), else on the home directory; forEditing opens the file itself
// in an editor on the one desktop whose file manager cannot select it.
void LexiconToolWin::show_in_file_manager(const QString &file, bool forEditing)
{
    const QString home = home_dir();
    // For the first two desktop values forEditing chooses between the file and the home directory;
    // the third uses an editor instead, and any other value selects the file with nautilus
    // whatever forEditing says.
    switch (g_desktopType) {
    case 1:
        start_detached_quietly(QStringLiteral("caja"), {forEditing ? file : home});
        break;
    case 2:
        start_detached_quietly(QStringLiteral("peony"), {forEditing ? file : home});
        break;
    case 3:
        if (forEditing)
            start_detached_quietly(QStringLiteral("gedit"), {file});
        else
            start_detached_quietly(QStringLiteral("pcmanfm"), {home});
        break;
    default:
        start_detached_quietly(QStringLiteral("nautilus"), {QStringLiteral("-s"), file});
        break;
    }
}

void LexiconToolWin::on_btnDumpSysLexicon_clicked()
{
    dump_lexicon(OP_DUMP_SYS_LEXICON, QStringLiteral("corelex"));
}

void LexiconToolWin::on_btnDumpPinyinLexicon_clicked()
{
    dump_lexicon(OP_DUMP_PINYIN_LEXICON, QStringLiteral("attach"));
}

void LexiconToolWin::on_btnMakeSysLexicon_clicked()
{
    make_lexicon(OP_MAKE_SYS_LEXICON, m_sysLexiconBuildPath, QStringLiteral("corelex.mb"));
}

void LexiconToolWin::on_btnMakePinyinLexicon_clicked()
{
    make_lexicon(OP_MAKE_PINYIN_LEXICON, m_pinyinLexiconBuildPath, QStringLiteral("attach.mb"));
}

void LexiconToolWin::on_btnDumpUserLexicon_clicked()
{
    const QString home = home_dir();
    // execute waits for cp to finish, so the copy is done before the question and the viewer.
    QProcess::execute(QStringLiteral("cp"), {user_word_file_path(), home});
    const QMessageBox::StandardButton answer = run_message_box(
        this, QMessageBox::Question,
        QStringLiteral("用户词库已导出至：%1/user_word.txt，是否查看？").arg(home),
        {{QMessageBox::Yes, QStringLiteral("是(&Y)")}, {QMessageBox::No, QStringLiteral("否(&N)")}},
        QMessageBox::Yes);
    if (answer == QMessageBox::Yes)
        show_in_file_manager(home + QStringLiteral("/user_word.txt"), true);
}

void LexiconToolWin::on_btnBatchAdd_clicked()
{
    // A cancelled dialog returns an empty path, on which add_del_user_word_from_file returns at
    // once.
    add_del_user_word_from_file(
        1, QFileDialog::getOpenFileName(this, QStringLiteral("选择文件"), home_dir(),
                                        QStringLiteral("Text files (*.txt);;")));
}

void LexiconToolWin::on_btnBatchDel_clicked()
{
    add_del_user_word_from_file(
        0, QFileDialog::getOpenFileName(this, QStringLiteral("选择文件"), home_dir(),
                                        QStringLiteral("Text files (*.txt);;")));
}

void LexiconToolWin::add_del_user_word_from_file(int add, const QString &path)
{
    // Files of kBatchFileSizeLimit bytes or more are ignored without a message.
    if (path.isEmpty() || QFileInfo(path).size() >= kBatchFileSizeLimit)
        return;
    QFile batch(path);
    // Text mode turns CRLF line ends into LF before parsing.
    if (!batch.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qWarning().noquote() << path << " open failed!";
        return;
    }
    const QByteArray content = batch.readAll();
    QList<int> refused;
    // parse_batch_word_text returns the usable entries and records the line numbers it refused.
    const QStringList entries =
        parse_batch_word_text(QString::fromUtf8(content.constData(), content.size()), &refused);
    batch.close();
    for (int line : qAsConst(refused))
        qWarning().noquote() << path << "line" << line
                             << "is invalid! a word holds a line break or a control character; "
                                "the line is refused";

    // A negative count returns silently; otherwise count is reported, with any refused lines.
    const int count = apply_batch_words(user_word_file_path(), entries, add != 0);
    if (count < 0)
        return;
    QString result = QStringLiteral("成功%1用户词组数目：%2")
                         .arg(add ? QStringLiteral("增加") : QStringLiteral("删除"))
                         .arg(count);
    if (!refused.isEmpty())
        result += QLatin1Char('\n') + refused_lines_text(refused);
    show_notice(this, QMessageBox::Information, result);
    // The change flag and signal are raised only when at least one word was added or deleted.
    if (count != 0) {
        Settings::save_userWord_change_flg_to_file(1);
        emit signal_user_word_file_changed();
    }
}

void LexiconToolWin::on_btnHelp_clicked()
{
    QString text;
    for (const char *line : kHelpLines)
        text += QString::fromUtf8(line) + QLatin1Char('\n');
    text += QLatin1Char('\n');
    show_notice(this, QMessageBox::Information, text);
}

void LexiconToolWin::on_btnClose_clicked()
{
    close();
    // Moving back after close puts the window at its centred home position on the next open_win.
    move(m_homeX, m_homeY);
}

bool LexiconToolWin::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == this && (type == QEvent::WindowActivate || type == QEvent::WindowDeactivate))
        chrome::show_activation(ui->labelLexiconTool, ui->btnClose, type == QEvent::WindowActivate);
    else if (watched == ui->btnClose && (type == QEvent::Enter || type == QEvent::Leave))
        chrome::show_close_hover(ui->btnClose, type == QEvent::Enter, isActiveWindow());
    // The base filter is always called, so no event is swallowed here.
    return QWidget::eventFilter(watched, event);
}
