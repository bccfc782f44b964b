// The editor's "查找" dialog: the text to find, forwards or backwards, with
// case and whole-word options. It only asks; the editor searches.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TextFindDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TextFindDialog(QWidget *parent = nullptr);

    void set_find_text(const QString &text);

signals:
    void signal_find_text(const QString &text, bool prevFlg, bool caseSensitiveFlg,
                          bool wholeWordMatchFlg);

private slots:
    void on_btnNext_clicked();
    void on_btnPrev_clicked();

private:
    struct Form
    {
        QLabel *label = nullptr;
        QLineEdit *lineEdit = nullptr;
        QPushButton *btnNext = nullptr;
        QPushButton *btnPrev = nullptr;
        QCheckBox *ckbCaseSensitive = nullptr;
        QCheckBox *ckbWholeWordMatch = nullptr;
    };
    void setup_form();

    Form ui;
};
