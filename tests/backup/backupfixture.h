// A small user home for the backup tests: a lexicon with two code tables,
// the user word and quick table files and a settings file, each with
// distinct bytes so that a piece landing in the wrong place shows.
#pragma once

#include "testenv.h"

#include <QByteArray>
#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QString>
#include <QStringList>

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

} // namespace backupfixture
