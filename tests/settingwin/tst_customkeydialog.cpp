// The custom symbol-key dialog on its own: preparing per keyboard, the
// single-space rule, one character (code point) per field, cancelling
// without a result, and its frame.
#include "modaldialogs.h"
#include "resources/resources.h"
#include "settingwin/customkeydialog.h"
#include "typetext.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// Each slot builds its own CustomKeyDialog on the stack, so no dialog state carries over from one
// case to the next; only prepare() calls set_custom_symbol twice on the same dialog, and it does
// so on purpose.
class TestCustomKeyDialog : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first case and ahead of building any dialog, so every case sees
    // whatever tarnel_init_resources sets up.
    void initTestCase() { tarnel_init_resources(); }
    void prepare_data();
    void prepare();
    void storedSymbolShownWhole_data();
    void storedSymbolShownWhole();
    void confirm_data();
    void confirm();
    void cancelEmitsNothing_data();
    void cancelEmitsNothing();
    void frame();
};

// Each row pairs a keyboard mode and key name with the state the normal-symbol field must reach
// after set_custom_symbol is given "，" as the normal symbol and "%" as the Shift symbol.
void TestCustomKeyDialog::prepare_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("keyName");
    QTest::addColumn<bool>("commEnabled");
    QTest::addColumn<QString>("commText");

    // On the punctuation keyboard a digit key keeps typing its digit.
    QTest::newRow("punctuation digit") << int(VK_CUSTOM_MARK) << "5" << false << "";
    // Example: on VK_CUSTOM_MARK the key "," keeps an enabled normal field showing "，", unlike the
    // digit row above, so the mark keyboard disables the field only for digit keys among these
    // rows.
    QTest::newRow("punctuation letterless key") << int(VK_CUSTOM_MARK) << "," << true << "，";
    // On VK_CUSTOM_CHAR the same digit "5" keeps an editable normal field, so whether the field is
    // disabled depends on the mode as well as on the key.
    QTest::newRow("soft keyboard digit") << int(VK_CUSTOM_CHAR) << "5" << true << "，";
    QTest::newRow("soft keyboard letter") << int(VK_CUSTOM_CHAR) << "A" << true << "，";
}

void TestCustomKeyDialog::prepare()
{
    QFETCH(int, mode);
    QFETCH(QString, keyName);
    QFETCH(bool, commEnabled);
    QFETCH(QString, commText);

    CustomKeyDialog dialog;
    // A leftover disabled field from an earlier key must not carry over.
    dialog.set_custom_symbol(VK_CUSTOM_MARK, "0", "x", "y");
    // For the punctuation digit row the normal field stays empty although "，" is passed: a
    // disabled field shows no symbol, which is why commText is "" wherever commEnabled is false.
    dialog.set_custom_symbol(VirtualKeyboardMode(mode), keyName, "，", "%");
    // The key name is shown exactly as given, so "5", "," and "A" appear unchanged in
    // labelKeyName.
    QCOMPARE(dialog.form().labelKeyName->text(), keyName);
    QCOMPARE(dialog.form().ledtComm->isEnabled(), commEnabled);
    QCOMPARE(dialog.form().ledtComm->text(), commText);
    // In every row, whatever the mode, the Shift field is enabled and shows the "%" passed in.
    QVERIFY(dialog.form().ledtShift->isEnabled());
    QCOMPARE(dialog.form().ledtShift->text(), QString("%"));
}

// Each row gives a stored symbol and what both fields must show: only the first code point is
// kept, so "ab" shows "a", while an astral character, two UTF-16 units long, stays whole.
void TestCustomKeyDialog::storedSymbolShownWhole_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("BMP") << "，"
                         << "，";
    QTest::newRow("astral") << "𠀀"
                            << "𠀀";
    QTest::newRow("hand-written longer symbol keeps its first character") << "ab"
                                                                          << "a";
    // Example: "😀b" is three UTF-16 units; cutting after one unit would leave half a surrogate
    // pair, so the expected field holds both units of the emoji and drops only "b".
    QTest::newRow("longer symbol starting astral") << "😀b"
                                                   << "😀";
    // Empty stored text gives empty fields and nothing else.
    QTest::newRow("empty") << ""
                           << "";
}

void TestCustomKeyDialog::storedSymbolShownWhole()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    CustomKeyDialog dialog;
    // The same stored string goes to both normal and Shift, so both fields are checked against one
    // expectation; VK_CUSTOM_CHAR keeps the normal field enabled for the letter "Q".
    dialog.set_custom_symbol(VK_CUSTOM_CHAR, "Q", stored, stored);
    QCOMPARE(dialog.form().ledtComm->text(), shown);
    QCOMPARE(dialog.form().ledtShift->text(), shown);
}

// Each row gives what is typed into each field and the two strings signal_custom_ok_btn_clicked
// must carry after OK.
void TestCustomKeyDialog::confirm_data()
{
    QTest::addColumn<QString>("typedComm");
    QTest::addColumn<QString>("typedShift");
    QTest::addColumn<QString>("sentComm");
    QTest::addColumn<QString>("sentShift");

    QTest::newRow("two symbols") << "★"
                                 << "☆"
                                 << "★"
                                 << "☆";
    // A lone space is sent as an empty string, so a space cannot become a key's symbol; the other
    // field still sends its own text.
    QTest::newRow("single space is no symbol") << " "
                                               << "☆"
                                               << ""
                                               << "☆";
    QTest::newRow("both spaces") << " "
                                 << " "
                                 << ""
                                 << "";
    // Clearing both fields sends two empty strings, which the row treats as removing the key's
    // symbols.
    QTest::newRow("empty removes") << ""
                                   << ""
                                   << ""
                                   << "";
    // One character each, a surrogate pair outside the Basic Multilingual
    // Plane included.
    QTest::newRow("astral symbols") << "𠀀"
                                    << "😀"
                                    << "𠀀"
                                    << "😀";
    QTest::newRow("astral and BMP") << "𝄞"
                                    << "★"
                                    << "𝄞"
                                    << "★";
    // Typing stops after one code point: "★☆" arrives as "★" and "ab" as "a".
    QTest::newRow("second character refused") << "★☆"
                                              << "ab"
                                              << "★"
                                              << "a";
    // The limit counts code points, not UTF-16 units: "𠀀x" keeps the two-unit "𠀀", and "x😀" keeps
    // "x" with no partial surrogate left behind.
    QTest::newRow("nothing after an astral symbol") << "𠀀x"
                                                    << "x😀"
                                                    << "𠀀"
                                                    << "x";
}

void TestCustomKeyDialog::confirm()
{
    QFETCH(QString, typedComm);
    QFETCH(QString, typedShift);
    QFETCH(QString, sentComm);
    QFETCH(QString, sentShift);

    CustomKeyDialog dialog;
    QSignalSpy spy(&dialog, &CustomKeyDialog::signal_custom_ok_btn_clicked);
    // The starting values "a" and "b" are cleared inside the script before typing, so the row's
    // typed text alone decides what is sent.
    dialog.set_custom_symbol(VK_CUSTOM_CHAR, "Q", "a", "b");
    // The callback acts only when the modal widget is this dialog and returns false for anything
    // else; it clears, types and presses OK while exec() is blocking.
    ModalScript step([&](QWidget *modal) {
        if (modal != &dialog)
            return false;
        dialog.form().ledtComm->clear();
        dialog.form().ledtShift->clear();
        type_text(dialog.form().ledtComm, typedComm);
        type_text(dialog.form().ledtShift, typedShift);
        QTest::mouseClick(dialog.form().btnOk, Qt::LeftButton);
        return true;
    });
    // Moving the dialog off its home first lets the later check show that accepting puts it back
    // at home_position().
    dialog.move(10, 10);
    // exec() can return Accepted only through the scripted OK click; step.done() then confirms the
    // script really ran.
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(step.done());
    // Exactly one emission: argument 0 is the normal symbol, argument 1 the Shift symbol.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), sentComm);
    QCOMPARE(spy.at(0).at(1).toString(), sentShift);
    QCOMPARE(dialog.pos(), dialog.home_position());
    QVERIFY(!dialog.isVisible());
}

void TestCustomKeyDialog::cancelEmitsNothing_data()
{
    QTest::addColumn<QString>("button");
    // The buttons are looked up by object name through findChild at run time, so each row names
    // the button exactly as the form does.
    QTest::newRow("cancel") << "btnCancle";
    QTest::newRow("close") << "btnClose";
}

void TestCustomKeyDialog::cancelEmitsNothing()
{
    QFETCH(QString, button);
    CustomKeyDialog dialog;
    QSignalSpy spy(&dialog, &CustomKeyDialog::signal_custom_ok_btn_clicked);
    dialog.set_custom_symbol(VK_CUSTOM_CHAR, "Q", "a", "b");
    ModalScript step([&](QWidget *modal) {
        if (modal != &dialog)
            return false;
        // The typed "z" shows that an edited field is still discarded when the dialog is left
        // without OK.
        type_text(dialog.form().ledtComm, "z");
        QTest::mouseClick(dialog.findChild<QPushButton *>(button), Qt::LeftButton);
        return true;
    });
    // The result of exec() is not checked; the case relies on the absent signal, the hidden dialog
    // and its reset position.
    dialog.exec();
    QVERIFY(step.done());
    QCOMPARE(spy.count(), 0);
    QVERIFY(!dialog.isVisible());
    // Cancel and close return the dialog to home_position() just as OK does.
    QCOMPARE(dialog.pos(), dialog.home_position());
}

void TestCustomKeyDialog::frame()
{
    CustomKeyDialog dialog;
    // Frameless, so the dialog supplies its own title label, close button and dragging, all
    // checked below.
    QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(dialog.windowTitle(), QString("Dialog"));
    QCOMPARE(dialog.form().label->text(), QString("键盘字符自定义"));

    dialog.show();
    dialog.activateWindow();
    // QTRY_ waits for the window system to activate the dialog before the active title colour is
    // read.
    QTRY_VERIFY(dialog.isActiveWindow());
    // Once the dialog is active the title label's style sheet carries rgb(10, 120, 203).
    QTRY_VERIFY(dialog.form().label->styleSheet().contains("rgb(10, 120, 203)"));
    QVERIFY(dialog.form().btnClose->styleSheet().contains("close1.png"));
    // Enter swaps the close button's image to close2.png and Leave restores close1.png; the events
    // are sent straight to the button, so no real pointer is needed.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(dialog.form().btnClose, &enter);
    QVERIFY(dialog.form().btnClose->styleSheet().contains("close2.png"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(dialog.form().btnClose, &leave);
    QVERIFY(dialog.form().btnClose->styleSheet().contains("close1.png"));

    // A drag with the left button anywhere on the background moves it.
    const QPoint start = dialog.pos();
    // Press at local (20, 200), then move the global position by (30, 40); the dialog must end
    // exactly at start + (30, 40), the pointer's global travel.
    const QPoint grab = dialog.mapToGlobal(QPoint(20, 200));
    QMouseEvent press(QEvent::MouseButtonPress, QPoint(20, 200), grab, Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &press);
    QMouseEvent move(QEvent::MouseMove, QPoint(50, 240), grab + QPoint(30, 40), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPoint(50, 240), grab + QPoint(30, 40),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &release);
    QCOMPARE(dialog.pos(), start + QPoint(30, 40));
}

// QTEST_MAIN creates the application object and runs every private slot in declaration order.
QTEST_MAIN(TestCustomKeyDialog)
#include "tst_customkeydialog.moc"
