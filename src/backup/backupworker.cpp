#include "backup/backupworker.h"

#include "common/datadir.h"
#include "settings/settings.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr qint64 kChunk = 4096;

QString quoted(const QString &path)
{
    return QLatin1Char('"') + path + QLatin1Char('"');
}

// The pieces, in archive order: where each lives relative to the data
// directory (the two code tables in the lexicon's directory) and the label
// of its debug line.
const char *const kPieceLabels[BackupWorker::kPieceCount] = {
    "wubi table size: ", "pinyin table size: ", "user word file size: ", "quick table file size: ",
    "setting file size: "};

QString piece_path(int index, const QString &lexicon)
{
    switch (index) {
    case 0:
        return lexicon_table_path(lexicon, QStringLiteral("corelex.mb"));
    case 1:
        return lexicon_table_path(lexicon, QStringLiteral("attach.mb"));
    case 2:
        return user_word_file_path();
    case 3:
        return quick_table_file_path();
    default:
        return config_ini_path();
    }
}

// Copies up to `limit` bytes from `in` to `out` through the one buffer;
// returns the bytes copied, or -1 when a write failed.
qint64 copy_bytes(QIODevice &in, QIODevice &out, qint64 limit, std::vector<char> &buffer)
{
    qint64 copied = 0;
    while (copied < limit) {
        const qint64 want = qMin<qint64>(kChunk, limit - copied);
        const qint64 got = in.read(buffer.data(), want);
        if (got <= 0)
            break;
        if (out.write(buffer.data(), got) != got)
            return -1;
        copied += got;
    }
    return copied;
}

// Why writing `file` failed. A write cut short (by a full disk) carries no
// reason; writing what is left once more fails at once and gives it.
QString write_error(QSaveFile &file)
{
    file.flush();
    return file.errorString();
}

} // namespace

BackupWorker::BackupWorker(QObject *parent) : QObject(parent) {}

void BackupWorker::set_op_param(int opFlg, const QString &path)
{
    m_opFlg = opFlg;
    m_archivePath = path;
}

void BackupWorker::slot_start_work()
{
    if (m_opFlg != 0)
        start_restore();
    else
        start_backup();
}

void BackupWorker::start_backup()
{
    const QString lexicon = Settings::get_cur_used_lexicon();
    const QByteArray name = lexicon.toUtf8();
    if (name.size() > kMaxNameBytes || !is_valid_data_dir_name(lexicon)) {
        // Such a name could not be restored from the archive; refuse early
        // rather than write a backup that is useless.
        qWarning().noquote() << quoted(lexicon) << "is invalid as a lexicon name to back up!";
        emit signal_process_updated(m_opFlg, -1);
        return;
    }

    // Written through a temporary file: an archive the user already has is
    // only replaced once the new one is complete.
    QSaveFile archive(m_archivePath);
    // A file the user may write in a directory where no temporary file can
    // be made is still written, in place.
    archive.setDirectWriteFallback(true);
    if (!archive.open(QIODevice::WriteOnly)) {
        qWarning().noquote() << quoted(m_archivePath) << "open failed!";
        emit signal_process_updated(m_opFlg, -1);
        return;
    }

    std::vector<char> buffer(kChunk);
    qint32 sizes[kPieceCount] = {};
    bool wubiMissing = false;
    bool writeFailed = !archive.seek(kHeaderSize) || archive.write(name) != name.size();

    for (int i = 0; i < kPieceCount && !writeFailed; ++i) {
        const QString path = piece_path(i, lexicon);
        QFile piece(path);
        if (!piece.open(QIODevice::ReadOnly)) {
            qWarning().noquote() << quoted(path) << "open failed!";
            if (i == 0)
                wubiMissing = true;
            continue;
        }
        // A size field holds at most 2^31 - 1; a larger file is cut there
        // so that the archive stays consistent with its header.
        const qint64 copied =
            copy_bytes(piece, archive, std::numeric_limits<qint32>::max(), buffer);
        if (copied < 0) {
            writeFailed = true;
            break;
        }
        if (!piece.atEnd())
            qWarning().noquote() << quoted(path) << "is too large, cut at" << copied << "bytes!";
        sizes[i] = static_cast<qint32>(copied);
        qDebug().noquote() << kPieceLabels[i] << copied;
    }

    if (!writeFailed) {
        qint32 header[7] = {kMagic, static_cast<qint32>(name.size())};
        for (int i = 0; i < kPieceCount; ++i)
            header[2 + i] = sizes[i];
        char bytes[kHeaderSize];
        for (int i = 0; i < 7; ++i)
            qToBigEndian<qint32>(header[i], bytes + 4 * i);
        writeFailed = !archive.seek(0) || archive.write(bytes, kHeaderSize) != kHeaderSize;
    }
    if (writeFailed || !archive.commit()) {
        qWarning().noquote() << quoted(m_archivePath) << "write failed!" << archive.errorString();
        archive.cancelWriting();
        emit signal_process_updated(m_opFlg, -1);
        return;
    }
    emit signal_process_updated(m_opFlg, wubiMissing ? -1 : 100);
}

void BackupWorker::start_restore()
{
    m_failedFile.clear();
    m_failureReason.clear();
    m_replacedCount = 0;
    QFile archive(m_archivePath);
    if (!archive.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << quoted(m_archivePath) << "open failed!";
        emit signal_process_updated(m_opFlg, -1);
        return;
    }

    const auto invalid = [&] {
        qWarning().noquote() << quoted(m_archivePath) << "is invalid!";
        emit signal_process_updated(m_opFlg, -1);
    };

    char bytes[kHeaderSize];
    if (archive.read(bytes, kHeaderSize) != kHeaderSize)
        return invalid();
    qint32 field[7];
    for (int i = 0; i < 7; ++i)
        field[i] = qFromBigEndian<qint32>(bytes + 4 * i);
    const qint32 magic = field[0];
    const qint32 nameLen = field[1];
    const qint32 *sizes = field + 2;
    qDebug() << "magic:" << magic << "name length:" << nameLen << "sizes:" << sizes[0] << sizes[1]
             << sizes[2] << sizes[3] << sizes[4];

    // The name must fit its 128-byte buffer and no size may be negative;
    // then the file must be exactly as long as the header says.
    if (magic != kMagic || nameLen < 0 || nameLen > kMaxNameBytes)
        return invalid();
    qint64 expected = kHeaderSize + qint64(nameLen);
    for (int i = 0; i < kPieceCount; ++i) {
        if (sizes[i] < 0)
            return invalid();
        expected += sizes[i];
    }
    if (archive.size() != expected)
        return invalid();

    char nameBuf[kMaxNameBytes + 1] = {};
    if (archive.read(nameBuf, nameLen) != nameLen)
        return invalid();
    // Up to the first zero byte. The name becomes a path below data/mb: it
    // must name one directory there and nothing else.
    const QString lexicon = QString::fromUtf8(nameBuf);
    if (!is_valid_data_dir_name(lexicon))
        return invalid();
    qDebug().noquote() << "lexicon name:" << lexicon;

    const QString lexiconDir = lexicon_dir_for(lexicon);
    const bool lexiconDirExisted = QFileInfo(lexiconDir).isDir();
    if (!QDir().mkpath(lexiconDir))
        qWarning().noquote() << quoted(lexiconDir) << "create failed!";

    // A restore puts back one consistent state: the lexicon together with
    // the settings and word files of the same moment. Each piece is written
    // in full to a temporary file beside its destination first; only when
    // all five are there do they replace the old files, by a rename each.
    std::vector<char> buffer(kChunk);
    std::vector<std::unique_ptr<QSaveFile>> staged;
    qint64 offset = kHeaderSize + qint64(nameLen);
    for (int i = 0; i < kPieceCount; ++i) {
        const QString path = piece_path(i, lexicon);
        const qint64 pieceOffset = offset;
        offset += sizes[i];
        auto dest = std::make_unique<QSaveFile>(path);
        if (!dest->open(QIODevice::WriteOnly)) {
            record_failure(path, "open failed!", dest->errorString());
            break;
        }
        if (!archive.seek(pieceOffset)) {
            record_failure(m_archivePath, "read failed!", archive.errorString());
            break;
        }
        const qint64 copied = copy_bytes(archive, *dest, sizes[i], buffer);
        // Flushed here so that a full disk shows now, not at the rename.
        if (copied < 0 || !dest->flush()) {
            record_failure(path, "write failed!", write_error(*dest));
            break;
        }
        if (copied != sizes[i]) { // the archive shrank since it was checked
            record_failure(m_archivePath, "read failed!",
                           archive.error() != QFileDevice::NoError
                               ? archive.errorString()
                               : QStringLiteral("unexpected end of file"));
            break;
        }
        qDebug().noquote() << kPieceLabels[i] << copied;
        staged.push_back(std::move(dest));
    }
    archive.close();

    if (int(staged.size()) < kPieceCount) {
        staged.clear(); // discards the temporary files: nothing is replaced
        if (!lexiconDirExisted)
            QDir().rmdir(lexiconDir); // only if it is still empty
        emit signal_process_updated(m_opFlg, -1);
        return;
    }
    // A rename that fails now (rare once everything is written) cannot be
    // taken back for the files renamed before it; the rest are still put
    // in place, and the failure names the file that was not.
    for (const auto &dest : staged) {
        if (dest->commit())
            ++m_replacedCount;
        else
            record_failure(dest->fileName(), "write failed!", dest->errorString());
    }
    emit signal_process_updated(m_opFlg, m_replacedCount == kPieceCount ? 100 : -1);
}

void BackupWorker::record_failure(const QString &path, const char *what, const QString &reason)
{
    qWarning().noquote() << quoted(path) << what << reason;
    if (m_failedFile.isEmpty()) {
        m_failedFile = path;
        m_failureReason = reason;
    }
}

QString default_archive_path(const QDateTime &when)
{
    return backup_dir() + QStringLiteral("/tarnel_") +
           when.toString(QStringLiteral("yyyyMMdd_hhmmss")) + QStringLiteral(".bak");
}
