// The small modal window through which the user backs up or restores the
// lexicon and settings: asks for the archive, runs the worker on a thread
// of its own, shows a busy page and then the result.
#pragma once

#include "common/framelesschrome.h"
#include "common/windowdragger.h"

#include <QDialog>
#include <QPoint>
#include <QString>

class BackupWorker;
class QThread;
class Ui_BackupDialog;

class BackupDialog : public QDialog
{
    Q_OBJECT

public:
    explicit BackupDialog(QDialog *parent = nullptr);
    ~BackupDialog() override;

    Ui_BackupDialog *form() const { return ui; }
    QThread *worker_thread() const { return m_thread; }

    void backup_thread_quit();

signals:
    // After a restore, once the settings store has read the restored
    // config.ini again.
    void signal_restore_lexicon_and_settings_ok();

public slots:
    void slot_backup_lexicon_and_settings();
    void slot_restore_lexicon_and_settings();

protected slots:
    void slot_progress_updated(int opFlg, int percentage);

private slots:
    void on_btnClose_clicked();
    void on_btnOk_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void start(int opFlg, const QString &path, const QString &busyText);
    // Makes the running panel and the engine use the restored files.
    void take_restored_files();
    // Which file a failed restore could not write and why; empty when the
    // archive itself was refused.
    QString restore_failure_text() const;

    Ui_BackupDialog *ui;
    WindowDragger m_dragger{this};
    QPoint m_centrePos;
    QThread *m_thread;
    BackupWorker *m_backupWorker;
    QString m_archivePath;
};
