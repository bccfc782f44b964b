// The modal-dialog drivers keep their promise to be bounded: a test whose
// dialog never gets the answer it waits for fails instead of hanging, also
// when the box on screen has no escape button and so ignores close(). And
// a file is picked the same way whatever the dialog's focus, including when
// the dialog asks about the file in a box of its own.
#include "common/messagebox.h"
#include "modaldialogs.h"

#include <QLineEdit>
#include <QTemporaryDir>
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

    static bool write_file(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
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

    // The name field has focus, as it has once the window manager activated
    // the dialog: the picked file is still the one the dialog returns, not
    // the proposed name it started with (which does not exist, so accepting
    // it would ask in a box of its own).
    void file_is_picked_while_the_name_field_has_focus()
    {
        QTemporaryDir dir;
        const QString picked = dir.filePath("picked.zip");
        QVERIFY(write_file(picked));
        auto focus_name_field = [](QFileDialog *dialog) {
            QApplication::setActiveWindow(dialog);
            if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                name->setFocus();
        };
        ModalScript script({ModalScript::choose_file(picked, focus_name_field)}, 5000);
        const QString got = QFileDialog::getOpenFileName(nullptr, QStringLiteral("选择"),
                                                         dir.filePath("proposed.zip"));
        QVERIFY(script.done());
        QCOMPARE(got, picked);
    }

    // Saving over a file makes the dialog ask whether to replace it; that
    // question is answered by the script's next step.
    void file_dialog_question_is_answered()
    {
        QTemporaryDir dir;
        const QString existing = dir.filePath("existing.zip");
        QVERIFY(write_file(existing));
        ModalScript script({ModalScript::choose_file(existing), ModalScript::act([](QWidget *w) {
                                auto *box = qobject_cast<QMessageBox *>(w);
                                if (!box || !box->button(QMessageBox::Yes))
                                    return false;
                                box->button(QMessageBox::Yes)->click();
                                return true;
                            })},
                           5000);
        const QString got = QFileDialog::getSaveFileName(nullptr, QStringLiteral("保存"),
                                                         dir.filePath("proposed.zip"));
        QVERIFY(script.done());
        QCOMPARE(got, existing);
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
