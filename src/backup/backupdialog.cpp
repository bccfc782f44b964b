#include "backup/backupdialog.h"

#include "backup/backupdialog_form.h"
#include "backup/backupworker.h"
#include "common/datadir.h"
#include "common/framelesschrome.h"
#include "settings/settings.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QThread>

BackupDialog::BackupDialog(QDialog *parent)
    : QDialog(parent), ui(new Ui_BackupDialog), m_thread(nullptr), m_backupWorker(nullptr)
{
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);

    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect desktop = screen->geometry();
        m_centrePos = QPoint(desktop.x() + (desktop.width() - width()) / 2,
                             desktop.y() + (desktop.height() - height()) / 2);
    }

    m_thread = new QThread(this);
    m_backupWorker = new BackupWorker();
    m_backupWorker->moveToThread(m_thread);
    connect(m_thread, &QThread::started, m_backupWorker, &BackupWorker::slot_start_work);
    connect(m_backupWorker, &BackupWorker::signal_process_updated, this,
            &BackupDialog::slot_progress_updated);
    connect(ui->btnClose, &QPushButton::clicked, this, &BackupDialog::on_btnClose_clicked);
    connect(ui->btnOk, &QPushButton::clicked, this, &BackupDialog::on_btnOk_clicked);
    ui->btnClose->installEventFilter(this);
}

BackupDialog::~BackupDialog()
{
    // The thread is our child and would be destroyed while running.
    backup_thread_quit();
    delete ui;
    qDebug("delete m_backupWorker!");
    delete m_backupWorker;
}

void BackupDialog::slot_backup_lexicon_and_settings()
{
    QDir().mkdir(backup_dir());
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("生成备份文件"), default_archive_path(QDateTime::currentDateTime()));
    if (path.isEmpty())
        return;
    start(0, path, QStringLiteral("正在备份，请稍后..."));
}

void BackupDialog::slot_restore_lexicon_and_settings()
{
    QDir().mkdir(backup_dir());
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("选择备份文件"), default_archive_path(QDateTime::currentDateTime()));
    if (path.isEmpty())
        return;
    start(1, path, QStringLiteral("正在恢复，请稍后..."));
}

void BackupDialog::start(int opFlg, const QString &path, const QString &busyText)
{
    if (m_thread->isRunning()) {
        // A nested loop (a bus call during the file dialog) may have started
        // another operation; one at a time.
        qWarning("backup thread is busy!");
        return;
    }
    m_archivePath = path;
    m_backupWorker->set_op_param(opFlg, path);
    m_thread->start();
    ui->label->setText(busyText);
    ui->stackedWidget->setCurrentWidget(ui->pageBackupRestore);
    move(m_centrePos);
    exec();
}

void BackupDialog::slot_progress_updated(int opFlg, int percentage)
{
    if (percentage >= 0 && percentage < 100) {
        ui->progressBar->setValue(percentage);
        return;
    }
    backup_thread_quit();
    const bool done = percentage >= 100;
    const QString op = opFlg == 0 ? QStringLiteral("备份") : QStringLiteral("恢复");
    ui->labelPrompt->setText(
        (done ? QStringLiteral("词库与设置%1完成！") : QStringLiteral("词库与设置%1失败！"))
            .arg(op));
    if (opFlg == 0) {
        ui->labelDir->setText(done ? m_archivePath : QString());
    } else {
        ui->labelDir->setText(done ? QString() : restore_failure_text());
        // Even a restore that failed at its very end may have replaced files.
        if (m_backupWorker->replaced_count() > 0)
            take_restored_files();
    }
    ui->stackedWidget->setCurrentWidget(ui->pagePrompt);
}

QString BackupDialog::restore_failure_text() const
{
    const QString file = m_backupWorker->failed_file();
    if (file.isEmpty())
        return QString();
    return QStringLiteral("出错的文件：%1\n原因：%2\n%3")
        .arg(file, m_backupWorker->failure_reason(),
             m_backupWorker->replaced_count() == 0 ? QStringLiteral("所有文件均保持原样。")
                                                   : QStringLiteral("部分文件已恢复，详见日志。"));
}

void BackupDialog::take_restored_files()
{
    // The store still holds what the replaced config.ini said: left so, the
    // windows would keep the old looks and the next full save would write
    // the old values back over the restored file.
    Settings::reload_all_setting_data_from_file();
    // The engine reads the code tables, the user words and the quick table
    // again only when their change flags say so, and all were replaced.
    // Written after the reload: should the restored file be unusable, the
    // reload puts a fresh one in its place, and the flags must land there.
    Settings::save_ime_table_changed_flg_to_file(1);
    Settings::save_userWord_change_flg_to_file(1);
    Settings::save_quickTable_change_flg_to_file(1);
    emit signal_restore_lexicon_and_settings_ok();
}

void BackupDialog::backup_thread_quit()
{
    if (m_thread && m_thread->isRunning()) {
        m_thread->quit();
        m_thread->wait();
    }
}

void BackupDialog::on_btnClose_clicked()
{
    backup_thread_quit();
    accept();
}

void BackupDialog::on_btnOk_clicked()
{
    accept();
}

bool BackupDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->btnClose) {
        switch (event->type()) {
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            chrome::show_activation(ui->labelWin, ui->btnClose,
                                    event->type() == QEvent::WindowActivate);
            break;
        case QEvent::Enter:
        case QEvent::Leave:
            chrome::show_close_hover(ui->btnClose, event->type() == QEvent::Enter,
                                     isActiveWindow());
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}
