// Texts of the status toolbar and the context menu.
#include "status/statustexts.h"

#include <QtTest>

// Qt Test runs each private slot as one test, and a slot named X_data supplies the table rows that
// slot X reads with QFETCH.
class TestStatusTexts : public QObject
{
    Q_OBJECT

private slots:
    // Each row maps mode, caps and font to the expected text. Font 1 gives the
    // traditional-character form and 0 the simplified one. A caps value of 1 gives the
    // capital-letters text whatever the mode, as modes 2 and 3 show. Mode 7 has no text and gives
    // an empty string.
    void mode_text_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("caps");
        QTest::addColumn<int>("font");
        QTest::addColumn<QString>("text");
        QTest::newRow("wubi") << 0 << 0 << 0 << "五笔字型";
        QTest::newRow("wubi trad") << 0 << 0 << 1 << "五筆字型";
        QTest::newRow("wbpy") << 1 << 0 << 0 << "五笔拼音";
        QTest::newRow("wbpy trad") << 1 << 0 << 1 << "五筆拼音";
        QTest::newRow("pinyin") << 2 << 0 << 0 << "拼音输入";
        QTest::newRow("pinyin trad") << 2 << 0 << 1 << "拼音輸入";
        QTest::newRow("english") << 3 << 0 << 1 << "英文";
        QTest::newRow("caps over any mode") << 2 << 1 << 0 << "大写字母";
        QTest::newRow("caps trad") << 3 << 1 << 1 << "大寫字母";
        QTest::newRow("unknown mode") << 7 << 0 << 0 << "";
    }
    void mode_text()
    {
        QFETCH(int, mode);
        QFETCH(int, caps);
        QFETCH(int, font);
        QFETCH(QString, text);
        // The font column holds the integer value, and CharFontMode(font) converts it back to the
        // enum the function takes.
        QCOMPARE(input_mode_text(mode, caps, CharFontMode(font)), text);
    }

    // The layouts in mode order, the same in both menus but for the pinyin
    // row's name.
    void vk_menu_texts()
    {
        // The leading :: calls the free function of that name, not this slot.
        const QStringList toolbar = ::vk_menu_texts(VkMenu::Toolbar);
        const QStringList tray = ::vk_menu_texts(VkMenu::Tray);
        QCOMPARE(toolbar.size(), kVkMenuRowCount);
        QCOMPARE(tray.size(), kVkMenuRowCount);
        QCOMPARE(toolbar.at(VK_PC), QStringLiteral("PC键盘"));
        QCOMPARE(toolbar.at(VK_GREEK), QStringLiteral("希腊字母"));
        QCOMPARE(toolbar.at(VK_USER), QStringLiteral("用户符号"));
        QCOMPARE(toolbar.at(VK_PINYIN), QStringLiteral("拼音符号"));
        QCOMPARE(tray.at(VK_PINYIN), QStringLiteral("汉语拼音"));
        // Apart from the pinyin row, every row must be identical in both menus.
        for (int row = 0; row < kVkMenuRowCount; ++row) {
            if (row != VK_PINYIN)
                QCOMPARE(tray.at(row), toolbar.at(row));
        }
    }

    // Row of each layout in the menu. VK_PC is row 0 and VK_USER is row 13. The two picker modes,
    // -1 and the out-of-range 99 have no row and map to -1.
    void vk_menu_row_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("row");
        QTest::newRow("pc, the first row") << int(VK_PC) << 0;
        QTest::newRow("greek") << int(VK_GREEK) << 1;
        QTest::newRow("user symbols, the last row") << int(VK_USER) << 13;
        QTest::newRow("character picker") << int(VK_CUSTOM_CHAR) << -1;
        QTest::newRow("mark picker") << int(VK_CUSTOM_MARK) << -1;
        QTest::newRow("none") << -1 << -1;
        QTest::newRow("out of range") << 99 << -1;
    }
    void vk_menu_row()
    {
        QFETCH(int, mode);
        QFETCH(int, row);
        QCOMPARE(::vk_menu_row(mode), row);
    }

    void quick_commands()
    {
        const QString text = quick_command_text();
        QVERIFY(text.endsWith(QStringLiteral("【当临时英文键禁用时上述命令失效】\n")));
        const QStringList lines = text.split(QLatin1Char('\n'));
        // Splitting a text that ends in '\n' leaves one empty element after the last newline, so
        // 24 lines split into 25 parts.
        QCOMPARE(lines.size(), 25); // 24 lines, each ending in a newline
        QCOMPARE(lines.at(0), QStringLiteral("命令     功能说明"));
        QCOMPARE(lines.at(2), QString(28, QLatin1Char('-')));
        QCOMPARE(lines.at(3), QStringLiteral("dos.   进入青禾目录"));
        QCOMPARE(lines.at(18), QStringLiteral(" vv.    显示青禾版本信息"));
        QCOMPARE(lines.at(21), QString());
    }
};

QTEST_GUILESS_MAIN(TestStatusTexts)
#include "tst_statustexts.moc"
