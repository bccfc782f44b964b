// The panel's log: every Qt message, from any thread, goes to one size-capped
// file as "\n[time][level](file:function:line) message".
#pragma once

#include <QString>
#include <QtGlobal>

// Largest size the log may have before the next entry empties it.
inline constexpr qint64 kLogSizeLimit = 8388608;

// Builds one entry; each entry begins with a newline.
QString format_log_entry(const QString &timestamp, QtMsgType type, const char *file,
                         const char *function, int line, const QString &message);
QString log_level_name(QtMsgType type);

// Opens (appending, creating) the log file at path and installs
// qdebug_msg_handler. On failure logs '"path" open failed!' through the
// current handler and returns false.
bool open_log_file(const QString &path);
// Restores Qt's default handler and closes the file.
void close_log_file();

void qdebug_msg_handler(QtMsgType type, const QMessageLogContext &context, const QString &message);
