// The panel's windows as Qt hands them to a screen reader, read in process
// through the interfaces Qt's AT-SPI bridge reads: every control named, the
// candidate list in both layouts. What the candidate window announces, and
// when, needs the bridge switched on by a real accessibility bus: that is in
// tests/e2e/tst_a11y_atspi.cpp.
#include "a11y/accessibility.h"
#include "backup/backupdialog.h"
#include "candidate/candidateaccessible.h"
#include "candidate/candidateitem.h"
#include "candidate/inputwin.h"
#include "dict/dictquerywin.h"
#include "keyboard/keyboard.h"
#include "keyboard/keybutton.h"
#include "lexicon/lexicontoolwin.h"
#include "lexicon/texteditwin.h"
#include "lexicon/textfinddialog.h"
#include "lexicon/usrgenworddialog.h"
#include "settings/settings.h"
#include "settingwin/customkeydialog.h"
#include "settingwin/settingwin.h"
#include "status/panelstatus.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QtTest>

namespace {

QString accessible_name(QObject *o)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(o);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// The controls of a window a user can operate.
QList<QWidget *> controls(QWidget *win)
{
    QList<QWidget *> out;
    for (QWidget *w : win->findChildren<QWidget *>()) {
        QWidget *p = w->parentWidget();
        if (p && (qobject_cast<QAbstractSpinBox *>(p) || qobject_cast<QComboBox *>(p)))
            continue; // the editor inside, named through its owner
        if (w->window() != win || w->objectName().startsWith(QLatin1String("qt_")))
            continue; // popups, and Qt's own parts (a menu bar's overflow button)
        if (qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QComboBox *>(w) ||
            qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractButton *>(w) ||
            qobject_cast<QAbstractItemView *>(w) || qobject_cast<QTextEdit *>(w) ||
            qobject_cast<QPlainTextEdit *>(w))
            out << w;
    }
    return out;
}

QStringList unnamed(QWidget *win)
{
    QStringList out;
    for (QWidget *w : controls(win))
        if (accessible_name(w).trimmed().isEmpty())
            out << w->objectName();
    return out;
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

    InputWin *m_win = nullptr;

    void type(const QStringList &words)
    {
        QStringList labels, attrs;
        for (int i = 0; i < words.size(); ++i) {
            labels << QStringLiteral("%1.").arg(i + 1);
            attrs << QString();
        }
        m_win->slot_kim_UpdatePreeditText(QStringLiteral("gg"), QString());
        m_win->slot_kim_UpdateLookupTable(labels, words, attrs, false, false);
        m_win->slot_kim_ShowLookupTable(true);
    }

private slots:
    void initTestCase()
    {
        Settings::init_const_data_member();
        Settings::load_all_setting_data_from_file();
        PanelStatus::set_extern_im(false);
        accessibility::install();
        m_win = new InputWin;
        make_candidate_window_accessible(m_win);
    }

    void cleanupTestCase() { delete m_win; }

    void settings_controls_are_named()
    {
        SettingWin win;
        win.slot_open_win();
        QVERIFY(QTest::qWaitForWindowExposed(&win));
        const QStringList missing = unnamed(&win);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
        // From the label beside it; the title bar's close button by function.
        // A combo box says its current choice as its name; the label beside
        // it is its label, as the bridge's "labelled by" relation tells.
        QComboBox *combo = win.findChild<QComboBox *>(QStringLiteral("ckbAutoWordGroup"));
        QCOMPARE(combo->accessibleName(), QStringLiteral("自动词组选项"));
        const auto labels =
            QAccessible::queryAccessibleInterface(combo)->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first().first->text(QAccessible::Name), QStringLiteral("自动词组选项"));
        QCOMPARE(accessible_name(win.findChild<QPushButton *>(QStringLiteral("btnClose"))),
                 QStringLiteral("关闭"));
    }

    // The tool windows and dialogs: every control named.
    void tool_window_controls_are_named_data()
    {
        QTest::addColumn<QString>("window");
        for (const char *w : {"LexiconToolWin", "TextEditWin", "TextFindDialog", "UsrGenWordDialog",
                              "DictQueryWin", "BackupDialog", "CustomKeyDialog"})
            QTest::newRow(w) << QString::fromLatin1(w);
    }

    void tool_window_controls_are_named()
    {
        QFETCH(QString, window);
        std::unique_ptr<QWidget> w;
        if (window == QLatin1String("LexiconToolWin"))
            w.reset(new LexiconToolWin);
        else if (window == QLatin1String("TextEditWin"))
            w.reset(new TextEditWin);
        else if (window == QLatin1String("TextFindDialog"))
            w.reset(new TextFindDialog);
        else if (window == QLatin1String("UsrGenWordDialog"))
            w.reset(new UsrGenWordDialog);
        else if (window == QLatin1String("DictQueryWin"))
            w.reset(new DictQueryWin);
        else if (window == QLatin1String("BackupDialog"))
            w.reset(new BackupDialog);
        else
            w.reset(new CustomKeyDialog);
        w->ensurePolished(); // the names come with the first polish
        const QStringList missing = unnamed(w.get());
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
    }

    void keyboard_keys_are_named_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::newRow("PC layout") << int(VK_PC) << "btnCharA"
                                   << "a"
                                   << "键 A，上档 A";
        QTest::newRow("Greek layout: the letter typed") << int(VK_GREEK) << "btnCharQ"
                                                        << "α"
                                                        << "键 Q，上档 Α";
        QTest::newRow("special key") << int(VK_GREEK) << "btnBacksapce"
                                     << "退格"
                                     << "";
    }

    void keyboard_keys_are_named()
    {
        QFETCH(int, mode);
        QFETCH(QString, key);
        QFETCH(QString, name);
        QFETCH(QString, description);
        Keyboard kb(VK_PC, nullptr);
        kb.set_work_mode(VirtualKeyboardMode(mode));
        kb.slot_load_setting_data(); // the layout's symbols on the keys
        const QStringList missing = unnamed(&kb);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
        KeyButton *k = kb.findChild<KeyButton *>(key);
        QCOMPARE(accessible_name(k), name);
        QCOMPARE(QAccessible::queryAccessibleInterface(k)->text(QAccessible::Description),
                 description);
    }

    // The candidates are the list's items in either layout, the first one
    // selected, each item's parent the list.
    void candidate_list_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("horizontal") << int(CANDIWIN_HORIZONTAL);
        QTest::newRow("vertical") << int(CANDIWIN_VERTICAL);
    }

    void candidate_list()
    {
        QFETCH(int, mode);
        m_win->set_display_mode(CandiWinDispMode(mode));
        type({QStringLiteral("王"), QStringLiteral("五:gg"), QStringLiteral("一")});
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(
            m_win->findChild<QTableWidget *>(QStringLiteral("tableWidget")));
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->childCount(), 3 + 2); // and the two paging buttons
        QStringList names;
        for (int i = 0; i < list->childCount(); ++i) {
            QAccessibleInterface *item = list->child(i);
            QVERIFY(item);
            names << item->text(QAccessible::Name);
            QCOMPARE(item->parent()->object(), list->object());
            QCOMPARE(list->indexOfChild(item), i);
            QCOMPARE(item->state().selected, i == 0);
        }
        QCOMPARE(names, QStringList({"王", "五", "一", "上一页", "下一页"}));
        QCOMPARE(list->child(1)->role(), QAccessible::ListItem);
        QCOMPARE(list->child(1)->text(QAccessible::Description), QStringLiteral("序号 2，编码 gg"));
        // Fewer candidates: the old ones leave the list.
        type({QStringLiteral("工")});
        QCOMPARE(list->childCount(), 1 + 2);
        m_win->slot_kim_ShowPreedit(false);
        m_win->set_display_mode(CANDIWIN_HORIZONTAL);
    }

    // The selected item is the candidate the window highlights: where
    // fcitx 5 moved its cursor, the first one for fcitx 4.
    void selected_item_follows_the_highlight_data()
    {
        QTest::addColumn<bool>("fcitx5");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("selected");
        QTest::newRow("fcitx 5, third") << true << 2 << 2;
        QTest::newRow("fcitx 5, no cursor") << true << -1 << 0;
        QTest::newRow("fcitx 4 keeps the first") << false << 2 << 0;
    }
    void selected_item_follows_the_highlight()
    {
        QFETCH(bool, fcitx5);
        QFETCH(int, cursor);
        QFETCH(int, selected);
        const QStringList labels = {QStringLiteral("1."), QStringLiteral("2."),
                                    QStringLiteral("3.")};
        const QStringList words = {QStringLiteral("王"), QStringLiteral("五"),
                                   QStringLiteral("一")};
        PanelStatus::set_fcitx5(fcitx5);
        m_win->slot_kim_SetLookupTable(labels, words, {}, false, false, cursor);
        PanelStatus::set_fcitx5(false);
        m_win->slot_kim_ShowLookupTable(true);
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(
            m_win->findChild<QTableWidget *>(QStringLiteral("tableWidget")));
        QVERIFY(list);
        for (int i = 0; i < 3; ++i)
            QVERIFY2(list->child(i)->state().selected == (i == selected),
                     qPrintable(QString::number(i)));
        m_win->slot_kim_ShowPreedit(false);
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
