/*
 * Runs the dictionary lookup window: a search field, a list of matching headwords, an editable
 * explanation box, and a box with each character's codes and readings. A query comes from
 * slot_open_win, the query button or Return in the field. It first refills the list through
 * find_word_list, then fills both boxes through find_word, which records the word on show in
 * m_curWord. Saving and deleting act on m_curWord after a confirmation box, through the window's
 * own DictQuery, and the edit actions work on whichever text control has focus.
 */
#include "dict/dictquerywin.h"

#include "common/lazyicon.h"
#include "common/messagebox.h"
#include "dict/dictquery.h"
#include "dict/dictquerywin_form.h"

#include <QApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>

namespace {

bool ask_yes(QWidget *parent, const QString &text)
{
    // True only when the box reports Yes, which is also its default button.
    return run_message_box(parent, QMessageBox::NoIcon, text,
                           {{QMessageBox::Yes, QStringLiteral("是(&Y)")},
                            {QMessageBox::No, QStringLiteral("否(&N)")}},
                           QMessageBox::Yes) == QMessageBox::Yes;
}

void inform(QWidget *parent, const QString &text)
{
    show_notice(parent, QMessageBox::NoIcon, text);
}

} // namespace

DictQueryWin::DictQueryWin(QWidget *parent)
    : QMainWindow(parent), ui(new Ui_DictQueryWin), m_dictQuery(new DictQuery(this))
{
    ui->setupUi(this);
    // Headwords are words or short phrases; this leaves room for any of them.
    ui->ledtFind->setMaxLength(kMaxQueryLength);
    setWindowTitle(QStringLiteral("青禾查询"));
    setWindowIcon(lazy_icon(QStringLiteral(":/image/setting/logo.png")));

    // Centres the window on the primary screen using its size right after setupUi. For a 1920x1080
    // screen at the origin and an 800x600 window this gives (560, 240). The point is computed
    // once, so each opening moves the window back there.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        m_startPos = QPoint(area.x() + (area.width() - width()) / 2,
                            area.y() + (area.height() - height()) / 2);
    }

    connect(ui->actionCut, &QAction::triggered, this, &DictQueryWin::slot_action_cut);
    connect(ui->actionCopy, &QAction::triggered, this, &DictQueryWin::slot_action_copy);
    connect(ui->actionPaste, &QAction::triggered, this, &DictQueryWin::slot_action_paste);
    connect(ui->actionSelectCopyAll, &QAction::triggered, this,
            &DictQueryWin::slot_action_select_copy_all);
    connect(ui->actionSave, &QAction::triggered, this, &DictQueryWin::slot_action_save_custom_word);
    connect(ui->actionDelete, &QAction::triggered, this,
            &DictQueryWin::slot_action_del_custom_word);
    connect(ui->btnQuery, &QPushButton::clicked, this, &DictQueryWin::on_btnQuery_clicked);
    connect(ui->btnExit, &QPushButton::clicked, this, &DictQueryWin::on_btnExit_clicked);
    connect_list_signal();
    ui->ledtFind->installEventFilter(this);
}

DictQueryWin::~DictQueryWin()
{
    delete ui;
}

void DictQueryWin::connect_list_signal()
{
    connect(ui->listWidgetCandi, &QListWidget::currentItemChanged, this,
            &DictQueryWin::on_listWidgetCandi_currentItemChanged, Qt::UniqueConnection);
}

void DictQueryWin::slot_open_win(QString queryText)
{
    // An empty queryText only shows the window, leaving the last lookup on display.
    if (!queryText.isEmpty()) {
        // The field caps the length (see kMaxQueryLength): a megabyte sent
        // over the bus would otherwise take minutes to lay out.
        ui->ledtFind->setText(queryText);
        // The text is read back from the field instead of being used as given, so the lookup runs
        // on the capped text.
        const QString text = ui->ledtFind->text();
        if (text.size() < queryText.size())
            qWarning() << "dict query text of" << queryText.size() << "characters is cut to"
                       << text.size();
        find_word_list(text);
        find_word(text);
    }
    move(m_startPos);
    show();
    raise();
    activateWindow();
}

void DictQueryWin::find_word(const QString &word)
{
    ui->textEditExplain->clear();
    ui->textEditBase->clear();

    QString explain = m_dictQuery->dict_query_word_paraphrase(word);
    // Putting two spaces after each CR LF indents every later line of the explanation by two
    // spaces.
    explain.replace(QLatin1String("\r\n"), QLatin1String("\r\n  "));
    if (explain.isEmpty())
        explain = QStringLiteral("\n  当前词条无解释，你可以在此输入解释后存盘．");
    // Plain text: explanations are the user's own and may hold "<".
    ui->textEditExplain->setPlainText(QStringLiteral("【 %1 】\n").arg(word) + explain);

    QString base;
    for (const CharacterCodes &c : m_dictQuery->dict_query_character_codes(word)) {
        if (c.hasReadings)
            base += QStringLiteral("【 %1 】\n  编码：%2\n  拼音：%3\n")
                        .arg(c.character, c.codes, c.readings);
        else
            base += QStringLiteral("【 %1 】\n  编码：%2\n").arg(c.character, c.codes);
    }
    ui->textEditBase->setPlainText(base);
    m_curWord = word;
}

void DictQueryWin::find_word_list(const QString &text)
{
    update_candidate_word_list(m_dictQuery->dict_query_word_list(text));
}

void DictQueryWin::update_candidate_word_list(const QStringList &words)
{
    // Filling the list moves its current item; that must not look a word up.
    disconnect(ui->listWidgetCandi, &QListWidget::currentItemChanged, this,
               &DictQueryWin::on_listWidgetCandi_currentItemChanged);
    ui->listWidgetCandi->clear();
    ui->listWidgetCandi->addItems(words);
    // connect_list_signal uses Qt::UniqueConnection, so reconnecting here never attaches the
    // handler twice.
    connect_list_signal();
}

void DictQueryWin::on_listWidgetCandi_currentItemChanged(QListWidgetItem *current,
                                                         QListWidgetItem *previous)
{
    Q_UNUSED(previous)
    if (!current)
        return;
    // Picking a list item copies it into the search field and shows it without refilling the list,
    // so the user can step through the same matches.
    const QString word = current->text();
    ui->ledtFind->setText(word);
    find_word(word);
}

void DictQueryWin::on_btnQuery_clicked()
{
    const QString text = ui->ledtFind->text();
    if (text.isEmpty())
        return;
    find_word_list(text);
    find_word(text);
}

void DictQueryWin::on_btnExit_clicked()
{
    close();
}

bool DictQueryWin::eventFilter(QObject *watched, QEvent *event)
{
    // Return in the search field runs the query and is consumed, so the field itself never
    // receives the key.
    if (watched == ui->ledtFind && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return) {
        on_btnQuery_clicked();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// The boxes name the word on show; the search field may have been typed over
// since, so it is never what is saved or deleted.
bool DictQueryWin::has_headword(const QString &refusal)
{
    // A headword made only of whitespace counts as empty.
    if (!m_curWord.trimmed().isEmpty())
        return true;
    qWarning() << "dict headword is empty!";
    inform(this, refusal);
    return false;
}

void DictQueryWin::slot_action_save_custom_word()
{
    if (!has_headword(QStringLiteral("词条为空，无法保存！")))
        return;
    // Kept: the engine may open another word while the box waits.
    const QString word = m_curWord;
    if (!ask_yes(this, QStringLiteral("确定保存对词条【 %1 】的修改？").arg(word)))
        return;
    // The box starts with the header that find_word put there. For word "ab" and box text "【 ab
    // 】\n  note", the removal leaves "  note", which is what gets stored. Every copy of that
    // header in the box is removed.
    QString explanation = ui->textEditExplain->toPlainText();
    explanation.remove(QStringLiteral("【 %1 】\n").arg(word));
    const int rc = m_dictQuery->dict_add_custom_word(word, explanation);
    inform(this, rc == 0 ? QStringLiteral("保存成功！") : QStringLiteral("保存失败！"));
}

void DictQueryWin::slot_action_del_custom_word()
{
    if (!has_headword(QStringLiteral("词条为空，无法删除！")))
        return;
    const QString word = m_curWord;
    if (!ask_yes(this, QStringLiteral("确定删除词条【 %1 】？").arg(word)))
        return;
    // Only the explanation box is cleared; the codes box and the list still show the deleted word.
    if (m_dictQuery->dict_del_custom_word(word) == 0) {
        ui->textEditExplain->clear();
        inform(this, QStringLiteral("词条删除成功！"));
    } else {
        inform(this, QStringLiteral("词条删除失败！"));
    }
}

QWidget *DictQueryWin::focused_text_control() const
{
    // The controls are tried in this order and the first one with focus wins. When focus is
    // elsewhere, for instance on the list, the result is null and the edit actions do nothing,
    // because qobject_cast of null gives null.
    for (QWidget *w :
         {static_cast<QWidget *>(ui->ledtFind), static_cast<QWidget *>(ui->textEditExplain),
          static_cast<QWidget *>(ui->textEditBase)})
        if (w->hasFocus())
            return w;
    return nullptr;
}

void DictQueryWin::slot_action_cut()
{
    QWidget *w = focused_text_control();
    if (auto *line = qobject_cast<QLineEdit *>(w))
        line->cut();
    else if (auto *edit = qobject_cast<QTextEdit *>(w))
        edit->cut();
}

void DictQueryWin::slot_action_copy()
{
    QWidget *w = focused_text_control();
    if (auto *line = qobject_cast<QLineEdit *>(w))
        line->copy();
    else if (auto *edit = qobject_cast<QTextEdit *>(w))
        edit->copy();
}

void DictQueryWin::slot_action_paste()
{
    QWidget *w = focused_text_control();
    if (auto *line = qobject_cast<QLineEdit *>(w))
        line->paste();
    else if (auto *edit = qobject_cast<QTextEdit *>(w))
        edit->paste();
}

void DictQueryWin::slot_action_select_copy_all()
{
    QWidget *w = focused_text_control();
    // The whole text stays selected after copying.
    if (auto *line = qobject_cast<QLineEdit *>(w)) {
        line->selectAll();
        line->copy();
    } else if (auto *edit = qobject_cast<QTextEdit *>(w)) {
        edit->selectAll();
        edit->copy();
    }
}
