// The dictionary store: explanations of words in the user's SQLite
// dictionary, and the Wubi codes and pinyin readings of single characters
// from the table compiled into the program. Every query opens the database,
// works and closes it again, so two instances never share a handle and the
// file stays unlocked between calls.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

struct sqlite3;

// One character of a word as the dictionary windows explain it: its Wubi
// codes and its pinyin readings, each list joined by two spaces.
struct CharacterCodes
{
    QString character;
    QString codes;
    QString readings;
    bool hasReadings = false; // the table's entry has a readings part (maybe empty)
};

class DictQuery : public QObject
{
    Q_OBJECT

public:
    explicit DictQuery(QObject *parent = nullptr);

    // An open handle on the dictionary database, or null (logged).
    sqlite3 *open_dict();
    void close_dict(sqlite3 *db);

    // The decoded explanations of every row whose code equals word, joined
    // in row order; empty when there is none or the database is unusable.
    QString dict_query_word_paraphrase(const QString &word);
    // "codes;readings" of one character, or an empty string.
    QString dict_query_word_wubi_pinyin(const QString &character);
    // Each distinct character of word that the table knows, in the order of
    // their first appearance (code points, so astral characters are whole).
    QVector<CharacterCodes> dict_query_character_codes(const QString &word);
    // 0 when the explanation is stored under word, -1 otherwise.
    int dict_add_custom_word(const QString &word, const QString &explanation);
    // 0 when the delete statement completed (also when nothing matched).
    int dict_del_custom_word(const QString &word);
    // Every code LIKE prefix + "%", in the order SQLite returns them.
    QStringList dict_query_word_list(const QString &prefix);

    QString dict_path() const { return m_dictPath; }

private:
    void init_wbpy_table();

    QString m_dictPath;
    // Shared by every instance: built once per process, on the first lookup,
    // from the compiled-in table and never changed afterwards.
    const QHash<QString, QString> *m_wbpyTable = nullptr;
};
