// Where the panel's per-user files are, and the check on the names that
// become directories there.
#include "common/datadir.h"
#include "testenv.h"

#include <QtTest>
#include <functional>

// Registering the type lets each row carry the path function itself, so one test body checks every
// path.
Q_DECLARE_METATYPE(std::function<QString()>)

class TestDataDir : public QObject
{
    Q_OBJECT

private slots:
    void paths_data()
    {
        QTest::addColumn<std::function<QString()>>("path");
        QTest::addColumn<QString>("relative");
        using F = std::function<QString()>;
        // Named free functions and lambdas alike are wrapped in F, giving every row the same
        // column type.
        QTest::newRow("config") << F(config_ini_path) << "config/config.ini";
        QTest::newRow("log") << F(log_file_path) << "log.txt";
        QTest::newRow("user words") << F(user_word_file_path) << "data/user_word.txt";
        QTest::newRow("quick table") << F(quick_table_file_path) << "data/quick_table.txt";
        QTest::newRow("tips") << F(setting_tips_file_path) << "data/setting_tips.txt";
        QTest::newRow("dictionary") << F(dict_db_path) << "data/dict/青禾汉语词典.db";
        QTest::newRow("help") << F(help_page_path) << "help/help.html";
        QTest::newRow("backups") << F(backup_dir) << "backup";
        QTest::newRow("lexicons") << F(lexicon_root_dir) << "data/mb";
        QTest::newRow("one lexicon")
            << F([] { return lexicon_dir_for("五笔 86"); }) << "data/mb/五笔 86";
        QTest::newRow("a table") << F([] { return lexicon_table_path("default", "attach.mb"); })
                                 << "data/mb/default/attach.mb";
        QTest::newRow("skins") << F(skin_root_dir) << "skin/";
        QTest::newRow("one skin") << F([] { return skin_dir_for("blue"); }) << "skin/blue/";
    }
    void paths()
    {
        QFETCH(std::function<QString()>, path);
        QFETCH(QString, relative);
        // Every path hangs off the home directory under .local/tarnel.
        QCOMPARE(path(), testenv::home() + "/.local/tarnel/" + relative);
        // HOME is read on every call: a session started with another HOME
        // gets its own tree.
        const QByteArray saved = qgetenv("HOME");
        // A non-ASCII HOME also checks that the environment value is decoded into the path intact.
        qputenv("HOME", "/elsewhere/某人");
        const QString moved = path();
        // HOME is restored before the comparison, so a failure cannot leave later rows with the
        // wrong home.
        qputenv("HOME", saved);
        QCOMPARE(moved, "/elsewhere/某人/.local/tarnel/" + relative);
    }

    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("default") << "default" << true;
        // Spaces, non-ASCII text, a leading dot and a backslash are all accepted. Only an empty
        // name, "." and "..", a slash or a zero character are rejected.
        QTest::newRow("Chinese, spaces") << "我的 词库" << true;
        QTest::newRow("dot first") << ".hidden" << true;
        QTest::newRow("three dots") << "..." << true;
        QTest::newRow("backslash") << "a\\b" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("leading slash") << "/etc" << false;
        QTest::newRow("climbing") << "../../x" << false;
        // The length of 3 keeps the zero character; read as a C string, the text would stop at
        // "a".
        QTest::newRow("zero character") << QString::fromUtf8("a\0b", 3) << false;
    }
    void names()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(is_valid_data_dir_name(name), valid);

        testenv::MessageCapture log(false);
        // An invalid name falls back to "default" and logs a problem naming the setting key it
        // came from.
        const QString used = valid_data_dir_name_or_default(name, "Ui/curSkinId");
        QCOMPARE(used, valid ? name : QString("default"));
        // The problem is logged exactly when the name is invalid, so a valid name must not produce
        // it.
        QCOMPARE(log.has_problem("is invalid as Ui/curSkinId! \"default\" is used instead"),
                 !valid);
    }
};

// Only path strings and name checks are involved, so no GUI is needed.
QTEST_GUILESS_MAIN(TestDataDir)
#include "tst_datadir.moc"
