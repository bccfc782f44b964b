/*
 * Runs the code-table conversion chosen by set_op_param when the thread's started signal calls
 * slot_start_work, then emits its outcome once as 1 or -1 with the entry count the library wrote
 * into m_count.
 */
#include "lexicon/lexiconworker.h"

#include "convert/tarnelconversiontool.h"

#include <QDebug>

LexiconWorker::LexiconWorker() : QObject(nullptr)
{
    qRegisterMetaType<LexiconToolOp>("LexiconToolOp");
}

void LexiconWorker::set_op_param(LexiconToolOp op, const QString &txtPath, const QString &mbPath)
{
    qDebug() << "op:" << int(op) << "txt:" << txtPath << "mb:" << mbPath;
    m_op = op;
    m_txtPath = txtPath;
    m_mbPath = mbPath;
}

void LexiconWorker::slot_start_work()
{
    m_count = 0;
    const QByteArray txt = m_txtPath.toUtf8();
    const QByteArray mb = m_mbPath.toUtf8();
    int result = 0;
    switch (m_op) {
    case OP_DUMP_SYS_LEXICON:
    case OP_DUMP_PINYIN_LEXICON:
        result = mb2txt(txt.constData(), mb.constData(), &m_count);
        break;
    case OP_MAKE_SYS_LEXICON:
    case OP_MAKE_PINYIN_LEXICON:
        result = txt2mb(txt.constData(), mb.constData(), &m_count);
        break;
    default:
        // The reserved operations emit nothing, so no result reaches a waiting progress box.
        return;
    }
    if (!result)
        qWarning().noquote() << "lexicon conversion failed:" << tarnel_conversion_last_error();
    emit signal_process_updated(m_op, result != 0 ? 1 : -1, m_count);
}
