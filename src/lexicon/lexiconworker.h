// The lexicon toolbox's worker: runs one conversion of the code-table
// library per start of the toolbox's thread and reports it with one queued
// signal.
#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

// The operation handed to the worker; the values are fixed.
enum LexiconToolOp
{
    OP_DUMP_SYS_LEXICON = 0,    // Wubi table to text (mb2txt)
    OP_MAKE_SYS_LEXICON = 1,    // text to Wubi table (txt2mb)
    OP_MARK_RARE_WORD = 2,      // reserved
    OP_MARK_THINK_WORD = 3,     // reserved
    OP_OPTIMIZE = 4,            // reserved
    OP_DUMP_PINYIN_LEXICON = 5, // pinyin table to text (mb2txt)
    OP_MAKE_PINYIN_LEXICON = 6  // text to pinyin table (txt2mb)
};
Q_DECLARE_METATYPE(LexiconToolOp)

class LexiconWorker : public QObject
{
    Q_OBJECT

public:
    LexiconWorker();

    // Set on the main thread before the thread starts; read on the worker's
    // thread only after `started`.
    void set_op_param(LexiconToolOp op, const QString &txtPath, const QString &mbPath);

public slots:
    void slot_start_work();

signals:
    // opStatus 1 success, -1 failure; count is the number of entries.
    void signal_process_updated(LexiconToolOp opType, int opStatus, int count);

private:
    LexiconToolOp m_op = OP_DUMP_SYS_LEXICON;
    QString m_txtPath;
    QString m_mbPath;
    int m_count = 0;
};
