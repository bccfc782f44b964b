// Shared helpers for the test programs. Every test runs under isolate.sh, so
// HOME, DISPLAY and the session bus are already private to the test; these
// helpers find the build tree and wait on conditions with a bound.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QString>
#include <QThread>
#include <functional>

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

// A private scratch directory of the test (removed by isolate.sh).
QString scratch_dir();

// Writes text as UTF-8, creating parent directories. Returns success.
bool write_file(const QString &path, const QByteArray &content);
QByteArray read_file(const QString &path);

// Processes events until pred() holds or timeoutMs passes. Returns pred().
bool wait_until(const std::function<bool()> &pred, int timeoutMs = 5000);

} // namespace testenv
