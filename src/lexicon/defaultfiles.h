// The contents of the user files the panel creates when they are missing.
// Header-only and free of widgets so that the build-time skeleton writer and
// the windows produce the very same bytes.
#pragma once

#include <QByteArray>
#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <algorithm>

inline const QLatin1String kUserWordHeader("[UserWord]");

// The default user words, already in the file's sort order (UTF-16 code
// units, capitals first). The $ placeholders are the engine's business.
inline QStringList default_user_word_entries()
{
    QStringList entries{
        QStringLiteral("date=$Y年$M月$D日"),
        QStringLiteral("date=$y年$m月$d日"),
        QStringLiteral("day=$D日"),
        QStringLiteral("day=$d日"),
        QStringLiteral("hour=$H时"),
        QStringLiteral("hour=$h时"),
        QStringLiteral("joke=嘦巭好，兲嫑跑*_*!"),
        QStringLiteral("minute=$MI分"),
        QStringLiteral("minute=$mi分"),
        QStringLiteral("month=$M月"),
        QStringLiteral("month=$m月"),
        QStringLiteral("now=$y年$m月$d日$0h时$0mi分$0s秒"),
        QStringLiteral("second=$S秒"),
        QStringLiteral("second=$s秒"),
        QStringLiteral("time=$H时$MI分"),
        QStringLiteral("time=$h时$mi分"),
        QStringLiteral("week=$W"),
        QStringLiteral("week=$w"),
        QStringLiteral("year=$Y年"),
        QStringLiteral("year=$y年"),
    };
    std::sort(entries.begin(), entries.end());
    return entries;
}

inline QByteArray default_user_word_file()
{
    QByteArray out = QByteArray(kUserWordHeader.data(), kUserWordHeader.size()) + '\n';
    for (const QString &line : default_user_word_entries())
        out += line.toUtf8() + '\n';
    return out;
}

// The quick-input table as first created: its rules as comment lines and two
// entries, 201 bytes. The third line opens with a full-width bracket and
// closes with an ASCII one, as users have always seen it.
inline QByteArray default_quick_table_file()
{
    return QByteArrayLiteral("#快速码表\n"
                             "#编码规则：编码=词条\n"
                             "#编码只能是1位［a-z,标点]\n"
                             "#词条最多128个汉字\n"
                             "#每个词条一行，最多36个词条\n"
                             "#※最后一行不要忘记回车换行\n"
                             "s=……\n"
                             "d=、\n");
}
