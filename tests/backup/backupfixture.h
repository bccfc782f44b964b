// A small user home for the backup tests: a lexicon with two code tables,
// the user word and quick table files and a settings file, each with
// distinct bytes so that a piece landing in the wrong place shows.
#pragma once

#include "backup/backupdialog.h"
#include "backup/backupdialog_form.h"
#include "testenv.h"

#include <QApplication>
#include <QByteArray>
#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace backupfixture {

struct Home
{
    QString lexicon;
    QByteArray corelex, attach, userWord, quickTable, config;

    QStringList relPaths() const
    {
        return {"data/mb/" + lexicon + "/corelex.mb", "data/mb/" + lexicon + "/attach.mb",
                "data/user_word.txt", "data/quick_table.txt", "config/config.ini"};
    }
    QList<QByteArray> contents() const { return {corelex, attach, userWord, quickTable, config}; }
};

inline Home sample_home(const QString &lexicon = QStringLiteral("我的词库"))
{
    Home h;
    h.lexicon = lexicon;
    for (int i = 0; i < 9000; ++i) // more than two copy chunks
        h.corelex.append(char((i * 7 + 3) & 0xff));
    h.attach = QByteArray("attach\0table\xff", 13);
    h.userWord = QStringLiteral("aaaa 工工\n").toUtf8();
    h.quickTable = QByteArray(4096, 'q'); // exactly one chunk
    h.config = QStringLiteral("[Misc]\ncurUsedLexicon=%1\n").arg(lexicon).toUtf8();
    return h;
}

// Writes the files of h into the data directory; a null content is skipped.
inline void write_home(const Home &h)
{
    const QStringList paths = h.relPaths();
    const QList<QByteArray> data = h.contents();
    for (int i = 0; i < paths.size(); ++i)
        if (!data.at(i).isNull())
            testenv::write_file(testenv::data_dir() + "/" + paths.at(i), data.at(i));
}

// The archive as the format describes it, assembled by hand.
inline QByteArray build_archive(const QByteArray &name, const QList<QByteArray> &pieces,
                                qint32 magic = 0x0018B10C)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::BigEndian);
    s << magic << qint32(name.size());
    for (const QByteArray &p : pieces)
        s << qint32(p.size());
    out.append(name);
    for (const QByteArray &p : pieces)
        out.append(p);
    return out;
}

// Every file below root, relative path -> content.
inline QMap<QString, QByteArray> snapshot(const QString &root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(root).relativeFilePath(path), testenv::read_file(path));
    }
    return files;
}

// Every directory below root, as relative paths.
inline QStringList dirs(const QString &root)
{
    QStringList out;
    QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(root).relativeFilePath(it.next());
    out.sort();
    return out;
}

// While it lives, no file of this process can grow past `bytes`, as on a
// full disk: SIGXFSZ is ignored, so a write past the limit fails (EFBIG).
class DiskFull
{
public:
    explicit DiskFull(rlim_t bytes)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit small = m_old;
        small.rlim_cur = bytes;
        m_ok = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~DiskFull()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    DiskFull(const DiskFull &) = delete;
    DiskFull &operator=(const DiskFull &) = delete;
    bool ok() const { return m_ok; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_ok = false;
};

// Calls handler with the active modal widget every few milliseconds until it
// returns true; after 20 s it rejects whatever is modal so no test blocks.
inline void on_modal(std::function<bool(QWidget *)> handler, QElapsedTimer started = {})
{
    if (!started.isValid())
        started.start();
    QTimer::singleShot(10, [handler, started] {
        QWidget *w = QApplication::activeModalWidget();
        if (w && handler(w))
            return;
        if (started.elapsed() > 20000) {
            if (auto *d = qobject_cast<QDialog *>(w))
                d->reject();
            return;
        }
        on_modal(handler, started);
    });
}

struct Outcome
{
    QString proposed; // the file dialog's starting file
    QString caption;
    QString prompt, dir;
    bool threadStoppedAtResult = false;
};

// Runs one operation through the dialog: chooses `path` in the file dialog
// (or cancels it when empty) and closes the result page.
inline Outcome operate(BackupDialog &dlg, int op, const QString &path)
{
    Outcome out;
    on_modal([&out, path](QWidget *w) {
        auto *fd = qobject_cast<QFileDialog *>(w);
        if (!fd)
            return false;
        out.caption = fd->windowTitle();
        out.proposed = fd->selectedFiles().value(0);
        if (path.isEmpty()) {
            fd->reject();
        } else {
            fd->selectFile(path);
            static_cast<QDialog *>(fd)->accept(); // QFileDialog hides it
        }
        return true;
    });
    if (!path.isEmpty())
        on_modal([&out, &dlg](QWidget *w) {
            if (w != &dlg || dlg.form()->stackedWidget->currentWidget() != dlg.form()->pagePrompt)
                return false;
            out.prompt = dlg.form()->labelPrompt->text();
            out.dir = dlg.form()->labelDir->text();
            out.threadStoppedAtResult = !dlg.worker_thread()->isRunning();
            dlg.form()->btnOk->click();
            return true;
        });
    if (op == 0)
        dlg.slot_backup_lexicon_and_settings();
    else
        dlg.slot_restore_lexicon_and_settings();
    return out;
}

} // namespace backupfixture
