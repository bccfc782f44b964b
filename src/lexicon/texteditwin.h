// The table text editor: the user word file, the quick-input table, the
// settings file, and the text form of the Wubi or pinyin table in use, which
// saving converts back into the table.
#pragma once

#include "common/tarneltypes.h"
#include "lexicon/tablefile.h"

#include <QMainWindow>
#include <QString>

class QAction;
class QHBoxLayout;
class QMenuBar;
class QPlainTextEdit;
class TextFindDialog;

class TextEditWin : public QMainWindow
{
    Q_OBJECT

public:
    explicit TextEditWin(QWidget *parent = nullptr);

    TextEditMode mode() const { return m_mode; }
    QString file_path() const { return m_filePath; }

public slots:
    void slot_open_textEdit_win(TextEditMode mode);

signals:
    void signal_userWord_file_saved();
    void signal_quickTable_file_saved();
    void signal_setting_file_changed();
    void signal_imTable_file_changed();

protected slots:
    void slot_open_find_dialog();
    void slot_save_text();
    void slot_close_win();
    void slot_text_is_changed();
    void slot_find_text(const QString &text, bool prevFlg, bool caseSensitiveFlg,
                        bool wholeWordMatchFlg);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    struct Form
    {
        QWidget *centralwidget = nullptr;
        QHBoxLayout *horizontalLayout = nullptr;
        QPlainTextEdit *plainTextEdit = nullptr;
        QMenuBar *menubar = nullptr;
    };
    void setup_form();
    // On failure, m_saveFailure names the file and the reason for
    // report_save_failure().
    bool save_text_to_file();
    void report_save_failure();
    bool close_text_win();
    void load_file_into_editor();
    QString editor_text() const;

    Form ui;
    int m_homeX = 0;
    int m_homeY = 0;
    TextEditMode m_mode = EDIT_USER_WORD;
    TextFindDialog *m_findDialog = nullptr;
    QAction *m_findAction = nullptr;
    QAction *m_saveAction = nullptr;
    QAction *m_exitAction = nullptr;
    QString m_filePath;
    int m_editCount = 0;
    TableSaveFailure m_saveFailure;
};
