// "青禾词库工具箱": exports the code tables in use to text, builds tables from
// text (optionally replacing the ones in use), exports the user words and
// adds or deletes user words in bulk from a text file. Conversions run on a
// thread while a modal progress box shows how they go.
#pragma once

#include "common/framelesschrome.h"
#include "common/windowdragger.h"
#include "lexicon/lexiconworker.h"

#include <QMessageBox>
#include <QString>
#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;
class QThread;

class LexiconToolWin : public QWidget
{
    Q_OBJECT

public:
    explicit LexiconToolWin(QWidget *parent = nullptr);
    ~LexiconToolWin() override;

    // 1 adds, 0 deletes the words of the batch file at path.
    void add_del_user_word_from_file(int add, const QString &path);
    // Stops the thread if it runs, waiting without a time limit.
    void lexicon_thread_quit();

signals:
    void signal_user_word_file_changed();
    void signal_ime_table_changed();

public slots:
    void open_win();

protected slots:
    void slot_process_updated(LexiconToolOp opType, int opStatus, int count);
    void slot_worker_thread_finished();

private slots:
    void on_btnClose_clicked();
    void on_btnHelp_clicked();
    void on_btnDumpSysLexicon_clicked();
    void on_btnMakeSysLexicon_clicked();
    void on_btnDumpPinyinLexicon_clicked();
    void on_btnMakePinyinLexicon_clicked();
    void on_btnDumpUserLexicon_clicked();
    void on_btnBatchDel_clicked();
    void on_btnBatchAdd_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Form
    {
        QFrame *frame = nullptr;
        QLabel *labelLexiconTool = nullptr;
        QPushButton *btnClose = nullptr;
        QLabel *label = nullptr;
        QPushButton *btnDumpSysLexicon = nullptr;
        QPushButton *btnMakeSysLexicon = nullptr;
        QPushButton *btnHelp = nullptr;
        QLabel *label_2 = nullptr;
        QPushButton *btnDumpPinyinLexicon = nullptr;
        QPushButton *btnMakePinyinLexicon = nullptr;
        QLabel *label_3 = nullptr;
        QPushButton *btnDumpUserLexicon = nullptr;
        QPushButton *btnBatchDel = nullptr;
        QPushButton *btnBatchAdd = nullptr;
    };
    void setup_form();
    void dump_lexicon(LexiconToolOp op, const QString &name);
    void make_lexicon(LexiconToolOp op, const QString &buildPath, const QString &target);
    void reset_progress_box(const QString &text);
    // Runs the progress box; the button that closed it (NoButton if none).
    QMessageBox::StandardButton run_progress_box();
    bool replace_table_in_use(const QString &buildPath, const QString &target);
    void show_in_file_manager(const QString &file, bool forEditing);

    Form *ui = nullptr;
    WindowDragger m_dragger{this};
    int m_homeX = 0;
    int m_homeY = 0;
    QThread *m_thread = nullptr;
    LexiconWorker *m_lexiconWorker = nullptr;
    QMessageBox *m_progressBox = nullptr;
    QMessageBox::StandardButton m_progressAnswer = QMessageBox::NoButton;
    QString m_sysLexiconBuildPath;
    QString m_pinyinLexiconBuildPath;
};

// Starts a program detached with its output discarded: no shell, the
// arguments reach it as they are.
bool start_detached_quietly(const QString &program, const QStringList &arguments);
