// The check config.ini passes before QSettings reads it, on the ways Qt's
// INI reader lets a value reach its variant decoder: escapes for the "@",
// quotes, lists, continuation lines, comments, blanks. Each case is also
// read by QSettings itself with a payload Qt decodes harmlessly (an int), so
// a value Qt would decode that the check let through fails here.
#include "settings/configinicheck.h"
#include "testenv.h"

#include <QSettings>
#include <QtTest>

namespace {

// A variant the panel never writes but Qt decodes without harm: the int 5.
const QByteArray kInt = R"ini(@Variant(\0\0\0\x2\0\0\0\x5))ini";
const QByteArray kIntPayload = R"ini(Variant(\0\0\0\x2\0\0\0\x5))ini";
// What the panel writes for a colour and for the separator character.
const QByteArray kColour = R"ini(@Variant(\0\0\0\x43\x1\xff\xff\xa4\xa4\xc1\xc1\xe2\xe2\0\0))ini";
const QByteArray kChar = R"ini(@Variant(\0\0\0\a\0.))ini";

// Keys whose value QSettings turns into something other than text, a
// colour or a character: what it decoded beyond the panel's own forms.
QStringList decoded_by_qt(const QByteArray &text)
{
    static int serial = 0;
    const QString path = testenv::scratch_dir() + QStringLiteral("/qt%1.ini").arg(++serial);
    if (!testenv::write_file(path, text))
        return {QStringLiteral("<write failed>")};
    QSettings ini(path, QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    QStringList keys;
    for (const QString &key : ini.allKeys()) {
        const QVariant v = ini.value(key);
        QVariantList parts = v.userType() == QMetaType::QVariantList ? v.toList() : QVariantList{v};
        for (const QVariant &p : parts) {
            const int t = p.userType();
            if (t != QMetaType::QString && t != QMetaType::QStringList && t != QMetaType::QColor &&
                t != QMetaType::QChar) {
                keys << key;
                break;
            }
        }
    }
    return keys;
}

} // namespace

class TestConfigIniCheck : public QObject
{
    Q_OBJECT

private slots:
    void values_reaching_the_decoder_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("refused");
        QTest::addColumn<bool>("unusable");
        // Whether Qt decodes exactly the refused values beyond the panel's
        // forms: not so for damaged colours and characters, which it decodes
        // into those types.
        QTest::addColumn<bool>("sameAsQt");
        // Another group after each case: what follows must not change it.
        const QByteArray tail = "[Ui]\ncurSkinId=default\n";
        auto row = [&](const char *name, const QByteArray &body, const QStringList &refused,
                       bool unusable = false, bool sameAsQt = true) {
            QTest::newRow(name) << body + tail << refused << unusable << sameAsQt;
        };
        row("panel's colour and character", "[C]\nc=" + kColour + "\ns=" + kChar + "\n", {});
        row("text that only mentions a marker", "[C]\nk=see @@Variant(x) or Variant(y)\n", {});
        row("plain", "[C]\nk=" + kInt + "\n", {"C/k"});
        row("blanks around", "[C]\nk =   " + kInt + " \t\n", {"C/k"});
        row("quoted", "[C]\nk=\"" + kInt + "\"\n", {"C/k"});
        row("quoted in pieces", "[C]\nk=\"@Vari\"  \"ant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\"\n", {"C/k"});
        row("at sign as hex escape", "[C]\nk=\\x40" + kIntPayload + "\n", {"C/k"});
        row("at sign as octal escape", "[C]\nk=\\100" + kIntPayload + "\n", {"C/k"});
        row("hex escape beyond 16 bits", "[C]\nk=\\x10040" + kIntPayload + "\n", {"C/k"});
        row("unknown escape dropped", "[C]\nk=@Vari\\qant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n", {"C/k"});
        row("continued line", "[C]\nk=@Vari\\\nant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n", {"C/k"});
        row("continued line CRLF", "[C]\r\nk=@Vari\\\r\nant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\r\n",
            {"C/k"});
        row("list element", "[C]\nk=a, " + kInt + ", b\n", {"C/k"});
        row("list of own forms", "[C]\nk=" + kColour + ", " + kChar + "\n", {});
        row("comment after value", "[C]\nk=" + kInt + ";note\nj=1\n", {"C/k"});
        row("quote spanning lines", "[C]\nk=\"a\nb\"\nj=" + kInt + "\n", {"C/j"});
        row("key in general group", "k=" + kInt + "\n", {"k"});
        row("byte order mark", "\xef\xbb\xbf[C]\nk=" + kInt + "\n", {"C/k"});
        row("equals in quoted key", "[C]\n\"a=b\"=" + kInt + "\n", {"C/\"a=b\""});
        row("empty key", "[C]\n=" + kInt + "\n", {"C/"});
        row("date-time form", "[C]\nk=@DateTime(\\0\\0\\0\\0)\n", {"C/k"});
        row("type given by name", "[C]\nk=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x3int\\0\\0\\0\\x5)\n",
            {"C/k"});
        row("colour model out of range",
            "[C]\nk=@Variant(\\0\\0\\0\\x43\\x9\\xff\\xff\\xa4\\xa4\\xc1\\xc1\\xe2\\xe2\\0\\0)\n",
            {"C/k"}, false, false);
        row("colour cut short", "[C]\nk=@Variant(\\0\\0\\0\\x43\\x1\\xff\\xff)\n", {"C/k"}, false,
            false);
        row("character too long", "[C]\nk=@Variant(\\0\\0\\0\\a\\0..)\n", {"C/k"}, false, false);
        row("two groups of one name", "[C]\na=1\n[D]\nb=2\n[C]\nk=" + kInt + "\n", {"C/k"});
        // Markers no value accounts for: nothing in the file can be trusted.

        row("marker in a key", "[C]\nVariant(=1\n", {}, true);
        row("marker in a group name", "[DateTime(]\nk=1\n", {}, true);
    }
    void values_reaching_the_decoder()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, refused);
        QFETCH(bool, unusable);
        QFETCH(bool, sameAsQt);
        const configini::CheckResult r = configini::check(text);
        QCOMPARE(r.refusedKeys, refused);
        QCOMPARE(r.unusable, unusable);
        if (refused.isEmpty())
            QCOMPARE(r.text, text);
        QCOMPARE(r.removedComments, 0);

        // Whatever Qt decodes beyond the panel's forms was refused (the
        // check may refuse more: it does not rely on Qt's trailing-blank
        // and end-of-line details), and nothing of it is left.
        const QStringList byQt = decoded_by_qt(text);
        QVERIFY2(unusable || byQt.size() <= refused.size(), qPrintable(byQt.join(' ')));
        if (sameAsQt && !unusable)
            QCOMPARE(byQt.size(), refused.size());
        if (!unusable)
            QCOMPARE(decoded_by_qt(r.text), QStringList());
    }

    // Comments are not read, but one holding a marker would leave markers
    // no value accounts for; it goes (QSettings drops comments when it
    // writes anyway), and a commented-out line does not cost the file.
    void comments_with_markers_are_taken_out()
    {
        const QByteArray text = "[C]\n;old=" + kInt + "\nk=1;" + kColour + "\n; plain\nj=2\n";
        const configini::CheckResult r = configini::check(text);
        QVERIFY(!r.unusable);
        QCOMPARE(r.refusedKeys, QStringList());
        QCOMPARE(r.removedComments, 2);
        QCOMPARE(r.text, QByteArray("[C]\n\nk=1\n; plain\nj=2\n"));
    }

    void refused_lines_leave_the_rest_byte_for_byte()
    {
        const QByteArray before = "[C]\r\nfirst=1\r\n";
        const QByteArray bad = "k=a, \"" + kInt + "\"";
        const QByteArray after = ";c\r\n  last = x\\\r\ny\r\n";
        const configini::CheckResult r = configini::check(before + bad + after);
        QCOMPARE(r.refusedKeys, QStringList{"C/k"});
        QVERIFY(!r.unusable);
        QCOMPARE(r.text, before + after);
    }
};

QTEST_GUILESS_MAIN(TestConfigIniCheck)
#include "tst_configinicheck.moc"
