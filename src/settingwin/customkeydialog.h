// "键盘字符自定义": the small modal dialog in which the user types the two
// symbols of one key of the custom soft keyboard or the custom punctuation
// keyboard. It stores nothing; the settings window receives the result
// through signal_custom_ok_btn_clicked.
#pragma once

#include "common/framelesschrome.h"
#include "common/tarneltypes.h"
#include "common/windowdragger.h"

#include <QDialog>
#include <QPoint>
#include <QString>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

struct Ui_CustomKeyDialog
{
    QFrame *frame = nullptr;
    QLabel *label = nullptr;
    QPushButton *btnClose = nullptr;
    QLabel *label_4 = nullptr;
    QLabel *labelKeyName = nullptr;
    QLabel *label_3 = nullptr;
    QLineEdit *ledtComm = nullptr;
    QLabel *label_2 = nullptr;
    QLineEdit *ledtShift = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancle = nullptr;

    void setupUi(QDialog *dialog);
};

class CustomKeyDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CustomKeyDialog(QWidget *parent = nullptr);

    // Prepares the dialog for one key: mode 14 edits the soft-keyboard pair,
    // 15 the punctuation pair (where a digit key keeps its digit).
    void set_custom_symbol(VirtualKeyboardMode mode, const QString &keyName,
                           const QString &commSymbol, const QString &shiftSymbol);

    const Ui_CustomKeyDialog &form() const { return ui; }
    QPoint home_position() const { return m_homePos; }

signals:
    void signal_custom_ok_btn_clicked(const QString &commSymbol, const QString &shiftSymbol);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void on_btnOk_clicked();
    void on_btnCancle_clicked();
    void on_btnClose_clicked();

private:
    void close_to_home();

    Ui_CustomKeyDialog ui;
    WindowDragger m_dragger{this};
    QPoint m_homePos;
};
