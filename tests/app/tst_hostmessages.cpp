// Texts of the boxes the engine has the panel show.
#include "app/hostmessages.h"

#include <QtTest>

class TestHostMessages : public QObject
{
    Q_OBJECT

private slots:
    // Flag 0 selects the common-word text, and any other flag, here 1 and -3, selects the
    // rare-word text. The word is inserted literally, so "%1%2" is not filled in a second time. A
    // word of up to 64 characters is shown whole; a 5000-character word keeps its first 64
    // characters plus an ellipsis.
    void word_freq_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("flg");
        QTest::addColumn<QString>("text");
        QTest::newRow("common") << "工人" << 0 << "【 工人 】已切换为常用词组";
        QTest::newRow("rare") << "工人" << 1 << "【 工人 】已切换为非常用词组";
        QTest::newRow("any other flag is rare") << "工人" << -3 << "【 工人 】已切换为非常用词组";
        QTest::newRow("placeholders stay text") << "%1%2" << 0 << "【 %1%2 】已切换为常用词组";
        QTest::newRow("64 characters are shown whole")
            << QString(64, QChar(0x5DE5)) << 0
            << "【 " + QString(64, QChar(0x5DE5)) + " 】已切换为常用词组";
        QTest::newRow("a longer word is cut")
            << QString(5000, QChar(0x5DE5)) << 0
            << "【 " + QString(64, QChar(0x5DE5)) + "… 】已切换为常用词组";
    }
    // Each row calls word_freq_text once and compares the whole string, so the brackets, spaces
    // and ellipsis must match exactly.
    void word_freq()
    {
        QFETCH(QString, word);
        QFETCH(int, flg);
        QFETCH(QString, text);
        QCOMPARE(word_freq_text(word, flg), text);
    }
};

QTEST_GUILESS_MAIN(TestHostMessages)
#include "tst_hostmessages.moc"
