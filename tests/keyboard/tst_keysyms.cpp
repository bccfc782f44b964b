// The pure parts of key injection: decoding the first UTF-8 character and
// choosing the X key symbol. Typing itself is tested end to end in
// tst_vk_typing against a real client.
#include "keyboard/keysyms.h"

#include <QtTest>

// Each test slot runs once per row of the matching _data slot, which QtTest pairs by name, and it
// compares the helper's result with that row.
class TestKeySyms : public QObject
{
    Q_OBJECT

private slots:
    void decode_first_utf8_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("consumed");
        QTest::addColumn<uint>("codePoint");
        QTest::newRow("ascii") << QByteArray("a") << 1 << 0x61u;
        QTest::newRow("first of several") << QByteArray("ab") << 1 << 0x61u;
        QTest::newRow("two bytes") << QByteArray("\xce\xba") << 2 << 0x3BAu;        // κ
        QTest::newRow("three bytes") << QByteArray("\xe3\x84\x85") << 3 << 0x3105u; // ㄅ
        QTest::newRow("four bytes") << QByteArray("\xf0\x9f\x98\x80") << 4 << 0x1F600u;
        QTest::newRow("five-byte form") << QByteArray("\xf8\x88\x80\x80\x80") << 5 << 0x200000u;
        QTest::newRow("empty") << QByteArray() << 0 << 0u;
        // Rows that expect 0 bytes consumed are inputs the decoder must reject, whether the input
        // is empty, truncated, has a bad continuation byte or has an invalid lead byte.
        QTest::newRow("lone continuation") << QByteArray("\x80") << 0 << 0u;
        QTest::newRow("truncated") << QByteArray("\xe3\x84") << 0 << 0u;
        QTest::newRow("bad continuation") << QByteArray("\xe3\x41\x85") << 0 << 0u;
        QTest::newRow("0xFF lead") << QByteArray("\xff") << 0 << 0u;
        // A six-byte form does not fit the five-byte buffer the text is cut to.
        QTest::newRow("six-byte form cut") << QByteArray("\xfc\x84\x80\x80\x80") << 0 << 0u;
    }
    void decode_first_utf8()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, consumed);
        QFETCH(uint, codePoint);
        uint32_t cp = 0;
        // The bytes are cast because the decoder reads unsigned bytes, and the explicit size lets
        // an empty array be rejected without being read.
        const int n = keyinject::decode_first_utf8(
            reinterpret_cast<const unsigned char *>(bytes.constData()), bytes.size(), &cp);
        QCOMPARE(n, consumed);
        // A rejected input promises no code point, so cp is compared only after a successful
        // decode.
        if (consumed)
            QCOMPARE(uint(cp), codePoint);
    }

    void keysym_data()
    {
        QTest::addColumn<uint>("codePoint");
        QTest::addColumn<qulonglong>("keysym");
        // Each of these code points expects 0xFF00 plus the code point, for example 0x0D becomes
        // 0xFF0D.
        QTest::newRow("BackSpace") << 0x08u << 0xFF08ull;
        QTest::newRow("Tab") << 0x09u << 0xFF09ull;
        QTest::newRow("Return") << 0x0Du << 0xFF0Dull;
        QTest::newRow("KP_Insert") << 0x9Eu << 0xFF9Eull;
        // 0xE5 takes that 0xFF00 form even though it is also a Latin-1 letter.
        QTest::newRow("Caps_Lock, not a-ring") << 0xE5u << 0xFFE5ull;
        QTest::newRow("Delete") << 0xFFu << 0xFFFFull;
        // The other Latin-1 code points expect themselves as the keysym.
        QTest::newRow("space") << 0x20u << 0x20ull;
        QTest::newRow("latin letter") << 0x61u << 0x61ull;
        QTest::newRow("latin-1 sign") << 0xB0u << 0xB0ull; // °
        // Past Latin-1 the expectation is 0x01000000 plus the code point, so 0x3BA becomes
        // 0x010003BA.
        QTest::newRow("greek") << 0x3BAu << 0x010003BAull;
        QTest::newRow("cjk") << 0x4E00u << 0x01004E00ull;
    }
    void keysym()
    {
        QFETCH(uint, codePoint);
        QFETCH(qulonglong, keysym);
        // The cast gives both sides the column's type, which QCOMPARE requires.
        QCOMPARE(qulonglong(keyinject::keysym_for_code_point(codePoint)), keysym);
    }
};

// QTEST_GUILESS_MAIN starts only a QCoreApplication, because these helpers need no display.
QTEST_GUILESS_MAIN(TestKeySyms)
#include "tst_keysyms.moc"
