// "青禾造词": the small dialog in which the user gives a word a code, and the
// two operations on the user word file that the host service also calls on
// the engine's behalf.
#pragma once

#include "common/framelesschrome.h"
#include "common/windowdragger.h"

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

class UsrGenWordDialog : public QDialog
{
    Q_OBJECT

public:
    explicit UsrGenWordDialog(QWidget *parent = nullptr);

    // Neither sets the change flag nor emits a signal: callers do.
    void add_user_word(const QString &word, const QString &code);
    void delete_user_word(const QString &word, const QString &code);

    QString user_word_file() const { return m_userWordFilePath; }

signals:
    void signal_user_word_changed();

public slots:
    void slot_show_dialog(const QString &wordText, const QString &wordCode);
    void slot_userWord_file_saved();

private slots:
    void on_btnOk_clicked();
    void on_btnExit_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Form
    {
        QLabel *label = nullptr;
        QLabel *label_3 = nullptr;
        QLineEdit *ledtWordText = nullptr;
        QLabel *label_4 = nullptr;
        QLineEdit *ledtWordCode = nullptr;
        QPushButton *btnOk = nullptr;
        QPushButton *btnExit = nullptr;
    };
    void setup_form();

    Form ui;
    WindowDragger m_dragger{this};
    QString m_userWordFilePath;
};
