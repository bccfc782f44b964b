// Shared helpers for every test program, core and GUI alike (no widgets, no
// D-Bus). HOME is already private to the test (corestart.cpp for a core
// test, isolate.sh for the others); these helpers find the build tree and
// the fixtures, wait on conditions with a bound, capture log messages and
// fill the disk.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QThread>
#include <functional>
#include <sys/resource.h>

namespace testenv {

// The test's private HOME and the panel's data directory inside it.
QString home();
QString data_dir();

// The build tree: executables, libraries, sources (for fixtures).
QString bin_dir();
QString lib_dir();
QString source_dir();
QString build_dir();
QString fixture(const QString &relative); // tests/fixtures/<relative>

// Copies the files below tests/fixtures/<relative> into destDir, keeping their
// paths (a fixture's README.md stays behind); a non-empty `only` limits the
// copy to these relative paths. Returns false at the first file that could
// not be copied.
bool copy_fixture(const QString &relative, const QString &destDir, const QStringList &only = {});

// A private scratch directory of the test (removed by isolate.sh).
QString scratch_dir();

// Writes text as UTF-8, creating parent directories. Returns success.
bool write_file(const QString &path, const QByteArray &content);
QByteArray read_file(const QString &path);

// Processes events until pred() holds or timeoutMs passes. Returns pred().
bool wait_until(const std::function<bool()> &pred, int timeoutMs = 5000);

// Runs a program to its end, at most timeoutMs, processing Qt events while
// it runs, so that a panel in the test's own thread keeps answering a peer
// the program waits for. False when it did not start, timed out or failed,
// with *error saying which and what it printed; *output (if given) gets
// what it printed either way.
bool run_processing_events(const QString &program, const QStringList &args, int timeoutMs,
                           QString *error, QString *output = nullptr);

// While it lives, no file of this process can grow past `bytes`, as on a
// full disk: SIGXFSZ is ignored, so a write past the limit fails (EFBIG)
// instead of killing the process.
class DiskFull
{
public:
    explicit DiskFull(rlim_t bytes);
    ~DiskFull();
    DiskFull(const DiskFull &) = delete;
    DiskFull &operator=(const DiskFull &) = delete;
    bool ok() const { return m_ok; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_ok = false;
};

// Records the messages logged while it lives, from any thread, and hands
// them on to the handler it replaced unless told to keep them quiet (a loop
// that logs thousands of lines). Captures nest: the inner one sees the
// messages first and passes them outwards.
class MessageCapture
{
public:
    explicit MessageCapture(bool passOn = true);
    ~MessageCapture();
    MessageCapture(const MessageCapture &) = delete;
    MessageCapture &operator=(const MessageCapture &) = delete;

    // The messages of exactly this type, oldest first.
    QStringList lines(QtMsgType type) const;
    // Warnings and worse (critical, fatal), oldest first.
    QStringList problems() const;
    // Whether a warning or worse matches the regular expression.
    bool has_problem(const QString &pattern) const;
    void clear();

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message);

    bool m_passOn;
    QtMessageHandler m_previous = nullptr;
    MessageCapture *m_outer = nullptr;
    mutable QMutex m_mutex;
    QList<QPair<QtMsgType, QString>> m_messages;
};

} // namespace testenv
