/*
 * Drives DictQueryWin against a small database that is rebuilt before each test. init creates the
 * Library table, adds the entries 中, 中国 and 中中 through DictQuery, and creates a new window that
 * cleanup deletes. Tests open the window with slot_open_win, reach its widgets and menu actions
 * through form(), and type keys or trigger actions. They then check the widgets, current_word, and
 * what a fresh DictQuery reads back from the file. Actions that raise message boxes go through
 * answer_boxes, which answers each box with a scripted button and collects the box texts for
 * comparison.
 */
#include "dict/dictquery.h"
#include "dict/dictquerywin.h"
#include "dict/dictquerywin_form.h"
#include "modaldialogs.h"
#include "testenv.h"

#include <QClipboard>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <sqlite3.h>

namespace {

// Must match the path DictQuery reads, since init builds the table here before the window queries
// it.
QString dict_path()
{
    return testenv::data_dir() + QStringLiteral("/data/dict/青禾汉语词典.db");
}

// Triggers the action and answers the boxes it raises with these buttons,
// in order. Returns the boxes' texts; empty when they did not all come.
QStringList answer_boxes(QAction *action, const QStringList &buttons)
{
    // The script is built before the trigger so that it is already in place when the first box
    // opens.
    ModalScript script(buttons);
    action->trigger();
    return script.done() ? script.texts : QStringList();
}

} // namespace

class TestDictQueryWin : public QObject
{
    Q_OBJECT

    DictQueryWin *m_win = nullptr;
    // Valid only between init and cleanup, because m_win is deleted and reset to null after each
    // test.
    Ui_DictQueryWin *ui() const { return m_win->form(); }

private slots:
    void init()
    {
        QFile::remove(dict_path());
        QDir().mkpath(QFileInfo(dict_path()).absolutePath());
        // This instance exists before the file and table are made, yet its later adds must
        // succeed, so it cannot rely on the database state at the time it was built.
        DictQuery q;
        sqlite3 *db = nullptr;
        sqlite3_open(dict_path().toUtf8().constData(), &db);
        sqlite3_exec(db, "CREATE TABLE Library (code TEXT, content BLOB)", nullptr, nullptr,
                     nullptr);
        sqlite3_close(db);
        // The CR LF pair here is shown later as a line break followed by a two-space indent. The
        // empty text for 中中 makes that entry show the no-explanation prompt.
        QCOMPARE(q.dict_add_custom_word(QStringLiteral("中"), QStringLiteral("中间\r\n内部")), 0);
        QCOMPARE(q.dict_add_custom_word(QStringLiteral("中国"), QStringLiteral("国家")), 0);
        QCOMPARE(q.dict_add_custom_word(QStringLiteral("中中"), QString()), 0);
        m_win = new DictQueryWin;
    }
    void cleanup()
    {
        delete m_win;
        m_win = nullptr;
    }

    void form_has_its_controls()
    {
        QCOMPARE(m_win->windowTitle(), QStringLiteral("青禾查询"));
        QCOMPARE(ui()->btnQuery->text(), QStringLiteral("查询"));
        QCOMPARE(ui()->btnSwitchDict->text(), QStringLiteral("切换字典"));
        QCOMPARE(ui()->btnExit->text(), QStringLiteral("退出"));
        QStringList menu;
        for (QAction *a : ui()->menuEdit->actions())
            menu << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(menu, (QStringList{"剪切", "复制", "粘贴", "选择所有并复制", "-",
                                    "保存当前词条信息", "删除当前词条信息"}));
        QCOMPARE(ui()->menubar->actions().at(0)->text(), QStringLiteral("编辑"));
        QCOMPARE(ui()->ledtFind->font().pointSize(), 12);
        QCOMPARE(ui()->textEditBase->font().pointSize(), 12);
    }

    void open_shows_list_explanation_and_characters()
    {
        m_win->slot_open_win(QStringLiteral("中"));
        QVERIFY(m_win->isVisible());
        QCOMPARE(ui()->ledtFind->text(), QStringLiteral("中"));
        // The three rows are every stored code that starts with 中.
        QCOMPARE(ui()->listWidgetCandi->count(), 3);
        // Filling the list chose nothing and looked nothing up.
        QCOMPARE(m_win->current_word(), QStringLiteral("中"));
        // The explanation is a headword line followed by the stored text, with CR LF turned into a
        // newline and a two-space indent.
        QCOMPARE(ui()->textEditExplain->toPlainText(), QStringLiteral("【 中 】\n中间\n  内部"));
        const QString codes = DictQuery().dict_query_word_wubi_pinyin(QStringLiteral("中"));
        const QStringList parts = codes.split(QLatin1Char(';'));
        // The character panel takes the entry from the character table, splits it at ';', and
        // replaces each comma with two spaces: one line for codes and one for readings.
        QCOMPARE(ui()->textEditBase->toPlainText(),
                 QStringLiteral("【 中 】\n  编码：%1\n  拼音：%2\n")
                     .arg(QString(parts.at(0)).replace(",", "  "),
                          QString(parts.at(1)).replace(",", "  ")));

        // Choosing a headword shows it and puts it into the search field.
        ui()->listWidgetCandi->setCurrentRow(1);
        // Choosing a row must copy its text into the search field and make it the current word.
        QCOMPARE(ui()->ledtFind->text(), ui()->listWidgetCandi->item(1)->text());
        QCOMPARE(m_win->current_word(), ui()->listWidgetCandi->item(1)->text());

        // Opening again without text keeps it all; closing only hides.
        const QString explain = ui()->textEditExplain->toPlainText();
        // close only hides the window, and opening it with empty text must leave the list and
        // explanation as they were.
        m_win->close();
        QVERIFY(!m_win->isVisible());
        m_win->slot_open_win(QString());
        QVERIFY(m_win->isVisible());
        QCOMPARE(ui()->textEditExplain->toPlainText(), explain);
        QCOMPARE(ui()->listWidgetCandi->count(), 3);
    }

    void repeated_characters_listed_once()
    {
        m_win->slot_open_win(QStringLiteral("中国中"));
        const QString base = ui()->textEditBase->toPlainText();
        // Each character of 中国中 gets one block, in the order of its first occurrence.
        QCOMPARE(base.count(QStringLiteral("【 中 】")), 1);
        QCOMPARE(base.count(QStringLiteral("【 国 】")), 1);
        QVERIFY(base.indexOf(QStringLiteral("【 中 】")) <
                base.indexOf(QStringLiteral("【 国 】")));
        // No explanation: the prompt to write one.
        QCOMPARE(ui()->textEditExplain->toPlainText(),
                 QStringLiteral("【 中国中 】\n\n  当前词条无解释，你可以在此输入解释后存盘．"));
    }

    void return_key_queries_unless_empty()
    {
        m_win->slot_open_win(QStringLiteral("中国"));
        ui()->ledtFind->clear();
        ui()->ledtFind->setFocus();
        QTest::keyClick(ui()->ledtFind, Qt::Key_Return);
        QCOMPARE(m_win->current_word(), QStringLiteral("中国")); // nothing happened
        // Opening 中国 lists only that code, and the count staying at 1 shows that Return on an
        // empty field ran no query.
        QCOMPARE(ui()->listWidgetCandi->count(), 1);

        ui()->ledtFind->setText(QStringLiteral("中"));
        QTest::keyClick(ui()->ledtFind, Qt::Key_Enter, Qt::KeypadModifier);
        // Only plain Return starts a query. Keypad Enter leaves the current word unchanged.
        QCOMPARE(m_win->current_word(), QStringLiteral("中国")); // keypad Enter does not
        QTest::keyClick(ui()->ledtFind, Qt::Key_Return);
        QCOMPARE(m_win->current_word(), QStringLiteral("中"));
        QCOMPARE(ui()->listWidgetCandi->count(), 3);

        ui()->ledtFind->clear();
        QTest::mouseClick(ui()->btnQuery, Qt::LeftButton);
        // Clicking the query button with an empty field also keeps the previous word.
        QCOMPARE(m_win->current_word(), QStringLiteral("中"));
    }

    void save_stores_edited_or_prompt_text()
    {
        // Saving untouched: the no-explanation text itself is stored.
        m_win->slot_open_win(QStringLiteral("中中"));
        // Saving takes two boxes, a confirmation and then the result, and both texts name the
        // entry.
        QCOMPARE(answer_boxes(ui()->actionSave, {"是(&Y)", "确认(&OK)"}),
                 (QStringList{"确定保存对词条【 中中 】的修改？", "保存成功！"}));
        // The stored text drops the headword line but keeps the blank line and the prompt after
        // it.
        QCOMPARE(DictQuery().dict_query_word_paraphrase(QStringLiteral("中中")),
                 QStringLiteral("\n  当前词条无解释，你可以在此输入解释后存盘．"));

        // An edit is stored without the headword line.
        ui()->textEditExplain->setPlainText(QStringLiteral("【 中中 】\n新的<解释>"));
        QCOMPARE(answer_boxes(ui()->actionSave, {"是(&Y)", "确认(&OK)"}).value(1),
                 QStringLiteral("保存成功！"));
        QCOMPARE(DictQuery().dict_query_word_paraphrase(QStringLiteral("中中")),
                 QStringLiteral("新的<解释>"));

        // "否" stores nothing.
        ui()->textEditExplain->setPlainText(QStringLiteral("不要"));
        // Answering "否" ends the action after its first box, so only one text is collected.
        QCOMPARE(answer_boxes(ui()->actionSave, {"否(&N)"}).size(), 1);
        QCOMPARE(DictQuery().dict_query_word_paraphrase(QStringLiteral("中中")),
                 QStringLiteral("新的<解释>"));
    }

    void save_failure_is_reported()
    {
        m_win->slot_open_win(QStringLiteral("中"));
        // The file is removed after the window was filled, so the add fails and the second box
        // reports the failure.
        QFile::remove(dict_path());
        QCOMPARE(answer_boxes(ui()->actionSave, {"是(&Y)", "确认(&OK)"}).value(1),
                 QStringLiteral("保存失败！"));
    }

    void delete_reports_and_clears()
    {
        // A word that is not stored reports success too, because delete returns 0 when nothing
        // matches. Either way the explanation pane is cleared.
        for (const char *word : {"中国", "不存在"}) {
            m_win->slot_open_win(QString::fromUtf8(word));
            QCOMPARE(
                answer_boxes(ui()->actionDelete, {"是(&Y)", "确认(&OK)"}),
                (QStringList{QStringLiteral("确定删除词条【 %1 】？").arg(QString::fromUtf8(word)),
                             QStringLiteral("词条删除成功！")}));
            QVERIFY(ui()->textEditExplain->toPlainText().isEmpty());
        }
        QCOMPARE(DictQuery().dict_query_word_paraphrase(QStringLiteral("中国")), QString());
    }

    void save_and_delete_act_on_the_named_entry()
    {
        // An entry is chosen, then the field is typed over: the boxes name
        // the chosen entry, so that is the one changed.
        m_win->slot_open_win(QStringLiteral("中"));
        ui()->listWidgetCandi->setCurrentRow(ui()->listWidgetCandi->row(
            ui()->listWidgetCandi->findItems("中国", Qt::MatchExactly).value(0)));
        QCOMPARE(m_win->current_word(), QStringLiteral("中国"));
        ui()->ledtFind->setText(QStringLiteral("别的词"));
        ui()->textEditExplain->setPlainText(QStringLiteral("【 中国 】\n改过的解释"));

        QCOMPARE(answer_boxes(ui()->actionSave, {"是(&Y)", "确认(&OK)"}),
                 (QStringList{"确定保存对词条【 中国 】的修改？", "保存成功！"}));
        QCOMPARE(DictQuery().dict_query_word_paraphrase(QStringLiteral("中国")),
                 QStringLiteral("改过的解释"));
        QVERIFY(DictQuery().dict_query_word_list(QStringLiteral("别的词")).isEmpty());

        QCOMPARE(answer_boxes(ui()->actionDelete, {"是(&Y)", "确认(&OK)"}),
                 (QStringList{"确定删除词条【 中国 】？", "词条删除成功！"}));
        // Only 中国 was removed: the other two entries with the prefix 中 remain.
        QCOMPARE(DictQuery().dict_query_word_list(QStringLiteral("中")),
                 (QStringList{"中", "中中"}));
    }

    void empty_headword_is_refused_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("shown"); // the word the window was opened with
        QTest::addColumn<QString>("field");
        // Each case runs for both save and delete. Blanks count as an empty headword, so the word
        // is judged after trimming.
        for (bool save : {true, false}) {
            const char *op = save ? "save" : "delete";
            QTest::addRow("%s, nothing shown yet", op) << save << QString() << QString();
            QTest::addRow("%s, only a typed field", op) << save << QString() << "中国";
            QTest::addRow("%s, blanks shown", op) << save << "  "
                                                  << "  ";
        }
    }
    void empty_headword_is_refused()
    {
        QFETCH(bool, save);
        QFETCH(QString, shown);
        QFETCH(QString, field);
        m_win->slot_open_win(shown);
        ui()->ledtFind->setText(field);
        ui()->textEditExplain->setPlainText(QStringLiteral("孤立的解释"));
        // A refused action raises only the one box that states the refusal.
        QCOMPARE(answer_boxes(save ? ui()->actionSave : ui()->actionDelete, {"确认(&OK)"}),
                 QStringList{save ? QStringLiteral("词条为空，无法保存！")
                                  : QStringLiteral("词条为空，无法删除！")});
        // Nothing stored, nothing removed.
        QCOMPARE(DictQuery().dict_query_word_list(QString()), (QStringList{"中", "中国", "中中"}));
        QCOMPARE(DictQuery().dict_query_word_paraphrase(QStringLiteral("中国")),
                 QStringLiteral("国家"));
        QCOMPARE(ui()->textEditExplain->toPlainText(), QStringLiteral("孤立的解释"));
    }

    void edit_actions_follow_focus()
    {
        m_win->slot_open_win(QStringLiteral("中"));
        // Focus changes arrive as events and apply only in an active window, so the test waits for
        // activation and uses QTRY for focus and clipboard checks.
        QVERIFY(QTest::qWaitForWindowActive(m_win));
        QClipboard *cb = QApplication::clipboard();

        ui()->textEditBase->setFocus();
        QTRY_VERIFY(ui()->textEditBase->hasFocus());
        // With the character panel focused, the action selects all of its text and copies it.
        ui()->actionSelectCopyAll->trigger();
        QTRY_COMPARE(cb->text(), ui()->textEditBase->toPlainText());

        ui()->ledtFind->setFocus();
        QTRY_VERIFY(ui()->ledtFind->hasFocus());
        ui()->ledtFind->setText(QStringLiteral("剪下来"));
        ui()->ledtFind->selectAll();
        ui()->actionCut->trigger();
        QTRY_COMPARE(cb->text(), QStringLiteral("剪下来"));
        // After the cut the field is empty and the cursor is at its end, so two pastes append the
        // clipboard text twice.
        QVERIFY(ui()->ledtFind->text().isEmpty());
        ui()->actionPaste->trigger();
        ui()->actionPaste->trigger();
        QCOMPARE(ui()->ledtFind->text(), QStringLiteral("剪下来剪下来"));

        // Nothing of the three focused: nothing happens.
        ui()->btnQuery->setFocus();
        QTRY_VERIFY(ui()->btnQuery->hasFocus());
        ui()->actionPaste->trigger();
        QCOMPARE(ui()->ledtFind->text(), QStringLiteral("剪下来剪下来"));
    }

    void huge_query_is_cut_to_the_field()
    {
        // As the engine might send it over the bus; must not take ages.
        m_win->slot_open_win(QString(1 << 20, QLatin1Char('x')) + QStringLiteral("中"));
        QCOMPARE(m_win->current_word(), QString(DictQueryWin::kMaxQueryLength, QLatin1Char('x')));
        QCOMPARE(ui()->ledtFind->text(), m_win->current_word());
        QVERIFY(ui()->textEditBase->toPlainText().isEmpty());
    }

    void unreadable_database_shows_prompt_and_empty_list()
    {
        QFile::remove(dict_path());
        // 2048 bytes of filler make the file unreadable as a database. The list comes up empty and
        // the prompt appears, while the panel still shows codes, because the character table needs
        // no database.
        testenv::write_file(dict_path(), QByteArray(2048, 'z'));
        m_win->slot_open_win(QStringLiteral("中"));
        QCOMPARE(ui()->listWidgetCandi->count(), 0);
        QVERIFY(ui()->textEditExplain->toPlainText().endsWith(
            QStringLiteral("当前词条无解释，你可以在此输入解释后存盘．")));
        QVERIFY(ui()->textEditBase->toPlainText().contains(QStringLiteral("编码：")));
    }
};

// Uses a full QApplication, because the window, its focus and the clipboard need one.
QTEST_MAIN(TestDictQueryWin)
#include "tst_dictquerywin.moc"
