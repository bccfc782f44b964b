/*
 * Checks how skin.ini files are read into SkinInputWin and SkinToolBar records, and how skin
 * directories are found. make_skin creates the directory that skin_dir_for gives for an id and
 * writes skin.ini there, so each test builds its own fixture. The readers then resolve image names
 * against that directory and turn missing or unparsable entries into zero, empty or invalid
 * values. When skin.ini is absent they return false and leave the record as it was.
 * scan_skin_ids_in lists only the subdirectories that hold a skin.ini, in sorted order.
 */
#include "common/datadir.h"
#include "skin/skin.h"
#include "testenv.h"

#include <QtTest>

class TestSkin : public QObject
{
    Q_OBJECT

    QString make_skin(const QString &id, const QByteArray &ini)
    {
        const QString dir = skin_dir_for(id);
        QDir().mkpath(dir);
        // A null array skips writing skin.ini altogether. An empty but non-null array would still
        // create an empty file.
        if (!ini.isNull())
            testenv::write_file(dir + "skin.ini", ini);
        return dir;
    }

private slots:
    void candidate_group()
    {
        const QString dir = make_skin("blue", "[CandidateWin]\n"
                                              "bgTopImgHeight=6\nbgBottomImgHeight=7\n"
                                              "bgLeftImgWidth=8\nbgRightImgWidth=9\n"
                                              "bgCenterImg=center.png\nfullIco=full.png\n"
                                              "next1PageIco=next1.png\n");
        // The directory ends in a slash, so file names append to it directly.
        QCOMPARE(dir, testenv::data_dir() + "/skin/blue/");
        SkinInputWin s;
        QVERIFY(read_skin_input_win(dir, &s));
        QCOMPARE(s.bgTopImgHeight, 6);
        QCOMPARE(s.bgBottomImgHeight, 7);
        QCOMPARE(s.bgLeftImgWidth, 8);
        QCOMPARE(s.bgRightImgWidth, 9);
        QCOMPARE(s.bgCenterImg, dir + "center.png");
        QCOMPARE(s.fullIco, dir + "full.png");
        QCOMPARE(s.next1PageIco, dir + "next1.png");
        // Missing image keys point at the directory itself.
        QCOMPARE(s.halfIco, dir);
        QCOMPARE(s.bgTopImg, dir);
    }

    void toolbar_groups()
    {
        // @Size(...) and @Rect(...) are how QSettings spells QSize and QRect values in an ini
        // file.
        const QString dir =
            make_skin("bar", "[ToolbarBg]\nsize0=@Size(200 40)\nsize1=@Size(400 40)\n"
                             "bgImg0=bg0.png\n"
                             "[ToolbarBtn]\nbtnCharWidthFlg=1\n"
                             "btnCharWidthGeometry=@Rect(10 2 20 20)\n"
                             "btnCharWidthFullImg=full.png\n"
                             "btnKeyboardImg=kb.png\nbtnKeyboardFlg=3\n");
        SkinToolBar s;
        QVERIFY(read_skin_toolbar(dir, &s));
        QCOMPARE(s.size0, QSize(200, 40));
        QCOMPARE(s.size1, QSize(400, 40));
        QCOMPARE(s.bgImg0, dir + "bg0.png");
        // bgImg1 has no key, so, like any missing image, it resolves to the bare directory.
        QCOMPARE(s.bgImg1, dir);
        QCOMPARE(s.btnCharWidthFlg, 1);
        QCOMPARE(s.btnCharWidthGeometry, QRect(10, 2, 20, 20));
        QCOMPARE(s.btnCharWidthFullImg, dir + "full.png");
        QCOMPARE(s.btnKeyboardFlg, 3);
        QCOMPARE(s.btnKeyboardImg, dir + "kb.png");
        // No btnModeFlg: the mode button is hidden; no geometry: empty rect.
        QCOMPARE(s.btnModeFlg, 0);
        QVERIFY(s.btnModeGeometry.isNull());
        QCOMPARE(s.btnLogoGeometry, QRect());
    }

    void garbage_values()
    {
        const QString dir = make_skin("junk", "[CandidateWin]\n"
                                              "bgTopImgHeight=banana\nbgBottomImgHeight=-40\n"
                                              "bgLeftImgWidth=99999999\nbgRightImgWidth=0x10\n"
                                              "fullIco=a,b\n"
                                              "[ToolbarBg]\nsize0=@Rect(1 2 3 4)\nsize1=@Size(1)\n"
                                              "[ToolbarBtn]\nbtnMarkGeometry=10 2 20 20\n"
                                              "btnMarkFlg=yes\nbtnModeGeometry=@Size(3 4)\n");
        SkinInputWin s;
        QVERIFY(read_skin_input_win(dir, &s));
        // A non-number ("banana") and a negative size (-40) both read as 0.
        QCOMPARE(s.bgTopImgHeight, 0);
        QCOMPARE(s.bgBottomImgHeight, 0);
        // Only a range of 0 to 200 is asserted for 99999999, not one exact value.
        QVERIFY(s.bgLeftImgWidth >= 0 && s.bgLeftImgWidth <= 200);
        // 0x10 is not read as hex; it comes out as 0.
        QCOMPARE(s.bgRightImgWidth, 0);
        // An unquoted comma makes QSettings read "a,b" as a list, and a list is not taken as an
        // image name, so fullIco falls back to the directory.
        QCOMPARE(s.fullIco, dir);
        SkinToolBar t;
        QVERIFY(read_skin_toolbar(dir, &t));
        // A rect where a size is expected, or a size with only one number, gives an invalid QSize.
        QVERIFY(!t.size0.isValid());
        QVERIFY(!t.size1.isValid());
        // An untyped "10 2 20 20", a non-numeric flag and a size where a rect is expected all fall
        // back to an empty rect or 0.
        QCOMPARE(t.btnMarkGeometry, QRect());
        QCOMPARE(t.btnMarkFlg, 0);
        QCOMPARE(t.btnModeGeometry, QRect());
    }

    // Hex and named colours are accepted after surrounding spaces are trimmed. Short hex, the
    // rgb() style-sheet form and typed values all give an invalid QColor, the same as a missing
    // key.
    void text_colours_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("hex") << QByteArray("#e6e8ec") << QColor(0xe6, 0xe8, 0xec);
        QTest::newRow("upper-case hex, spaces")
            << QByteArray("  #5EA6FF ") << QColor(0x5e, 0xa6, 0xff);
        QTest::newRow("name") << QByteArray("white") << QColor(Qt::white);
        QTest::newRow("missing") << QByteArray() << QColor();
        QTest::newRow("empty") << QByteArray("") << QColor();
        QTest::newRow("not a colour") << QByteArray("banana") << QColor();
        QTest::newRow("short hex") << QByteArray("#12") << QColor();
        QTest::newRow("style-sheet form") << QByteArray("rgb(1,2,3)") << QColor();
        QTest::newRow("typed value") << QByteArray("@Rect(1 2 3 4)") << QColor();
    }

    void text_colours()
    {
        QFETCH(QByteArray, value);
        QFETCH(QColor, colour);
        QByteArray ini = "[CandidateWin]\nfullIco=full.png\n";
        // The null "missing" row leaves the three keys out entirely, while the "empty" row writes
        // them with no value. The two cases are checked separately.
        if (!value.isNull())
            ini += "candiWordTextColor=" + value + "\ncandiHighlightColor=" + value +
                   "\ncandiPromptTextColor=" + value + "\n";
        SkinInputWin s;
        // Every row reuses the skin id "colours", so each row overwrites the skin.ini written by
        // the one before.
        QVERIFY(read_skin_input_win(make_skin("colours", ini), &s));
        QCOMPARE(s.candiWordTextColor, colour);
        QCOMPARE(s.candiHighlightColor, colour);
        QCOMPARE(s.candiPromptTextColor, colour);
    }

    void missing_file_keeps_record()
    {
        const QString dir = make_skin("empty", QByteArray());
        SkinInputWin s;
        s.fullIco = "/keep.png";
        // ignoreMessage has to be registered before the call that logs the warning. QTest also
        // fails the test if the expected message never arrives.
        QTest::ignoreMessage(QtWarningMsg, qPrintable("skin file isn't exist: " + dir));
        QVERIFY(!read_skin_input_win(dir, &s));
        QCOMPARE(s.fullIco, QStringLiteral("/keep.png"));
        SkinToolBar t;
        QTest::ignoreMessage(QtWarningMsg, qPrintable("skin file isn't exist: " + dir));
        QVERIFY(!read_skin_toolbar(dir, &t));
    }

    void discovery()
    {
        // A scratch root keeps this scan apart from the skins other tests create under the data
        // directory.
        const QString root = testenv::scratch_dir() + "/skins/";
        for (const char *id : {"zeta", "Alpha", "beta", "noini"}) {
            QDir().mkpath(root + id);
            if (QByteArray(id) != "noini")
                testenv::write_file(root + id + "/skin.ini", "[CandidateWin]\n");
        }
        // A loose .ini file, a plain file named like a skin, and the noini directory that has no
        // skin.ini are all left out of the result.
        testenv::write_file(root + "loose.ini", "x");
        testenv::write_file(root + "gamma", "a file, not a skin directory");
        QCOMPARE(scan_skin_ids_in(root), QStringList({"Alpha", "beta", "zeta"}));
        // A root that does not exist gives an empty list.
        QCOMPARE(scan_skin_ids_in(root + "missing/"), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestSkin)
#include "tst_skin.moc"
