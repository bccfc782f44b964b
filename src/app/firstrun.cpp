#include "app/firstrun.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

// lstat-like: a dangling symbolic link is still something the user put there.
bool present(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

FirstRunReport first_run_copy_skeleton(const QString &sourceArg, const QString &targetDir)
{
    FirstRunReport report;
    // Paths below are taken relative to the skeleton root; a relative root
    // (e.g. "--from skel") would otherwise be kept in each file's relative
    // path and recreated under the target.
    const QString sourceDir = QFileInfo(sourceArg).absoluteFilePath();
    const QFileInfo source(sourceDir);
    if (!source.isDir() || !source.isReadable() || !QDir(sourceDir).isReadable()) {
        report.errors << QStringLiteral("cannot read the skeleton directory \"%1\": %2")
                             .arg(sourceDir, source.exists()
                                                 ? QStringLiteral("not a readable directory")
                                                 : QStringLiteral("no such directory"));
        return report;
    }
    if (!QDir().mkpath(targetDir)) {
        report.errors << QStringLiteral("cannot create \"%1\"").arg(targetDir);
        return report;
    }

    const QDir from(sourceDir);
    QDirIterator it(sourceDir,
                    QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    // Directories come before their contents in the iteration, so each
    // file's directory exists (or has failed) by the time it is copied.
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString rel = from.relativeFilePath(path);
        const QString dest = targetDir + QLatin1Char('/') + rel;
        if (info.isDir() && !info.isSymLink()) {
            if (QFileInfo(dest).isDir())
                continue;
            if (present(dest) || !QDir().mkdir(dest))
                report.errors << QStringLiteral("cannot create directory \"%1\"").arg(dest);
            else
                ++report.dirsCreated;
            continue;
        }
        if (present(dest)) {
            ++report.kept;
            continue;
        }
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly)) {
            report.errors << QStringLiteral("cannot read \"%1\": %2").arg(path, in.errorString());
            continue;
        }
        in.close();
        // QFile::copy writes a temporary file and renames it into place, so
        // an interrupted run never leaves a half file that the next run
        // would take for the user's own.
        if (!QFile::copy(path, dest)) {
            report.errors << QStringLiteral("cannot copy \"%1\" to \"%2\"").arg(path, dest);
            continue;
        }
        // Installed files may be read-only; the user's copies are theirs.
        QFile::setPermissions(dest,
                              QFile::permissions(dest) | QFile::ReadOwner | QFile::WriteOwner);
        ++report.copied;
    }
    return report;
}
