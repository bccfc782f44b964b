// Answers the modal dialogs that the lexicon windows run (message boxes and
// file dialogs), one planned step per dialog, in order. A step waits until
// its dialog is the active modal widget and ready (the button enabled), then
// acts. Message box texts are recorded when answered. The script gives up
// after a bound, so a test never hangs on a dialog it did not expect.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>

class ModalScript : public QObject
{
public:
    // Returns true once it has handled the modal widget.
    using Step = std::function<bool(QWidget *modal, ModalScript &script)>;

    explicit ModalScript(const QList<Step> &steps, int timeoutMs = 30000)
        : m_steps(steps), m_deadline(timeoutMs)
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }

    QStringList texts; // text of every message box answered
    bool done() const { return m_steps.isEmpty(); }

    // Clicks the button with this text in a message box once it is enabled;
    // check (if given) looks at the box first.
    static Step click(const QString &buttonText,
                      const std::function<void(QMessageBox *)> &check = {})
    {
        return [buttonText, check](QWidget *modal, ModalScript &script) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (!box)
                return false;
            for (QAbstractButton *b : box->buttons()) {
                if (b->text() == buttonText && b->isEnabled() && b->isVisible()) {
                    if (check)
                        check(box);
                    script.texts << box->text();
                    b->click();
                    return true;
                }
            }
            return false;
        };
    }

    // Picks a file in a file dialog (empty path: cancels it).
    static Step choose_file(const QString &path)
    {
        return [path](QWidget *modal, ModalScript &) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            if (!dialog)
                return false;
            if (path.isEmpty()) {
                dialog->reject();
            } else {
                dialog->selectFile(path);
                static_cast<QDialog *>(dialog)->accept(); // QFileDialog hides it
            }
            return true;
        };
    }

private:
    void poll()
    {
        if (m_steps.isEmpty() || m_deadline.hasExpired()) {
            m_timer.stop();
            return;
        }
        QWidget *modal = QApplication::activeModalWidget();
        // A dialog just answered may still be on its way out; the lexicon
        // toolbox shows its one progress box again for every conversion.
        if (!modal || (modal == m_last && modal->isVisible()))
            return;
        if (m_steps.first()(modal, *this)) {
            m_steps.removeFirst();
            m_last = modal;
        }
    }

    QList<Step> m_steps;
    QDeadlineTimer m_deadline;
    QTimer m_timer;
    QPointer<QWidget> m_last;
};

// The common case: click these buttons in the next message boxes.
class ModalClicker : public ModalScript
{
public:
    explicit ModalClicker(const QStringList &buttons) : ModalScript(steps_for(buttons)) {}

private:
    static QList<Step> steps_for(const QStringList &buttons)
    {
        QList<Step> steps;
        for (const QString &b : buttons)
            steps << click(b);
        return steps;
    }
};
