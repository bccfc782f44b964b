// The modal-dialog drivers keep their promise to be bounded: a test whose
// dialog never gets the answer it waits for fails instead of hanging, also
// when the box on screen has no escape button and so ignores close().
#include "common/messagebox.h"
#include "modaldialogs.h"

#include <QtTest>

class TestModalDialogs : public QObject
{
    Q_OBJECT

private:
    // Two buttons, neither of them a "no" or "cancel": close() does nothing.
    static QMessageBox::StandardButton box_without_escape()
    {
        return run_message_box(nullptr, QMessageBox::NoIcon, QStringLiteral("无法关闭的提示"),
                               {{QMessageBox::Ok, QStringLiteral("确定(&OK)")},
                                {QMessageBox::Yes, QStringLiteral("是(&Y)")}},
                               QMessageBox::NoButton);
    }

private slots:
    void script_ends_a_box_it_cannot_answer()
    {
        ModalScript script(QStringList{QStringLiteral("不存在的按钮")}, 300);
        QCOMPARE(box_without_escape(), QMessageBox::NoButton);
        QVERIFY(!script.done());
        QVERIFY(!QApplication::activeModalWidget());
    }

    void guard_ends_a_box_without_escape()
    {
        ModalGuard guard;
        QCOMPARE(box_without_escape(), QMessageBox::NoButton);
        QCOMPARE(guard.closed(), 1);
    }

    void script_still_answers_in_time()
    {
        ModalScript script(QStringList{QStringLiteral("是(&Y)")});
        QCOMPARE(box_without_escape(), QMessageBox::Yes);
        QVERIFY(script.done());
        QCOMPARE(script.texts, QStringList{QStringLiteral("无法关闭的提示")});
    }
};

QTEST_MAIN(TestModalDialogs)
#include "tst_modaldialogs.moc"
