// Backs up the current lexicon, the user words, the quick table and the
// settings into one archive, and restores them from it. Runs on the backup
// dialog's thread; reports only the end result through one signal.
//
// Archive: seven big-endian signed 32-bit fields (magic 0x0018B10C, name
// length L, the five piece sizes), the lexicon name (L bytes of UTF-8, no
// terminator), then the five pieces back to back. Nothing else: a valid
// archive is exactly 28 + L + the five sizes long.
#pragma once

#include <QObject>
#include <QString>

class QDateTime;

// Where the backup dialog proposes an archive made at `when`:
// backup/tarnel_<yyyyMMdd_hhmmss>.bak in the data directory.
QString default_archive_path(const QDateTime &when);

class BackupWorker : public QObject
{
    Q_OBJECT

public:
    static constexpr qint32 kMagic = 0x0018B10C;
    static constexpr int kHeaderSize = 28;
    static constexpr int kPieceCount = 5;
    // Names are restored through a 128-byte zero-filled buffer.
    static constexpr int kMaxNameBytes = 127;

    explicit BackupWorker(QObject *parent = nullptr);

    // opFlg 0 backs up, anything else restores; path is the archive.
    void set_op_param(int opFlg, const QString &path);

    void start_backup();
    // Writes all five files beside their destinations first and replaces
    // the old files only once every one of them is complete, so a file that
    // cannot be written leaves all of them as they were.
    void start_restore();

    // After a restore that could not write a file: that file and the
    // system's reason; both empty after a success and when the archive
    // itself was refused. Read them once the result has arrived and the
    // thread has stopped.
    QString failed_file() const { return m_failedFile; }
    QString failure_reason() const { return m_failureReason; }
    // How many files the last restore replaced: all five after a success,
    // none when it failed before replacing anything.
    int replaced_count() const { return m_replacedCount; }

signals:
    // percentage: 100 finished, -1 failed.
    void signal_process_updated(int opFlg, int percentage);

public slots:
    void slot_start_work();

private:
    // Logs what failed and keeps the first failure for failed_file().
    void record_failure(const QString &path, const char *what, const QString &reason);

    int m_opFlg = 0;
    QString m_archivePath;
    QString m_failedFile;
    QString m_failureReason;
    int m_replacedCount = 0;
};
