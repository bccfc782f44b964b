// Drives the modal dialogs and message boxes a test sets off. A click that
// opens one runs a nested event loop, so the answer has to come from a
// timer: ModalScript polls for the active modal widget and answers it with
// the next planned step, in order; ModalGuard closes whatever modal widget
// shows up while it lives. Both are bounded: once the deadline passes,
// the script closes what is still modal, so a test whose dialog never came
// (or was not the one expected) fails instead of hanging.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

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
    // The common case: click these buttons in the next message boxes.
    explicit ModalScript(const QStringList &buttons, int timeoutMs = 30000)
        : ModalScript(clicks(buttons), timeoutMs)
    {
    }
    // One step on whatever modal widget comes: act() returns true once it has
    // handled it.
    explicit ModalScript(const std::function<bool(QWidget *)> &act, int timeoutMs = 30000)
        : ModalScript(QList<Step>{ModalScript::act(act)}, timeoutMs)
    {
    }

    QStringList texts; // text of every message box answered
    bool done() const { return m_steps.isEmpty(); }

    // Clicks the button with this text in a message box once it is enabled
    // and shown; check (if given) looks at the box first. Records the box's
    // text in `texts`.
    static Step click(const QString &buttonText,
                      const std::function<void(QMessageBox *)> &check = {})
    {
        return [buttonText, check](QWidget *modal, ModalScript &script) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            QAbstractButton *button = box ? button_of(box, buttonText) : nullptr;
            if (!button)
                return false;
            if (check)
                check(box);
            script.texts << box->text();
            button->click();
            return true;
        };
    }

    // Picks a file in a file dialog (empty path: cancels it); check (if
    // given) looks at the dialog first, once.
    static Step choose_file(const QString &path,
                            const std::function<void(QFileDialog *)> &check = {})
    {
        auto checked = std::make_shared<bool>(false);
        return [path, check, checked](QWidget *modal, ModalScript &) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            if (!dialog)
                return false;
            if (check && !*checked)
                check(dialog);
            *checked = true;
            if (path.isEmpty()) {
                dialog->reject();
                return true;
            }
            return pick_file(dialog, path);
        };
    }

    // Any modal widget: act() returns true once it has handled it.
    static Step act(const std::function<bool(QWidget *)> &act)
    {
        return [act](QWidget *modal, ModalScript &) { return act(modal); };
    }

    // The enabled, shown button of a message box with this text, if any.
    static QAbstractButton *button_of(QMessageBox *box, const QString &text)
    {
        for (QAbstractButton *b : box->buttons())
            if (b->text() == text && b->isEnabled() && b->isVisible())
                return b;
        return nullptr;
    }

    // Closes a modal widget as its close button would; a message box
    // without an escape button ignores that, and is ended directly.
    static void end_modal(QWidget *modal)
    {
        modal->close();
        if (modal->isVisible())
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->done(QDialog::Rejected);
    }

    // For steps of one's own: clicks the button with this text when modal is
    // a message box that has it, recording the box's text. Returns whether
    // it clicked.
    static bool click_button(QWidget *modal, const QString &buttonText, QString *boxText = nullptr)
    {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QAbstractButton *button = box ? button_of(box, buttonText) : nullptr;
        if (!button)
            return false;
        if (boxText)
            *boxText = box->text();
        button->click();
        return true;
    }

private:
    // Types path into a file dialog's name field and accepts it, as a user
    // would. Returns false (poll again) until the dialog reports path as its
    // selection.
    static bool pick_file(QFileDialog *dialog, const QString &path)
    {
        // Not selectFile(): it leaves the name field alone while the field
        // has focus, which depends on when the window manager activated the
        // dialog, and the dialog then accepts its proposed name instead.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!name)
            return false;
        if (auto *list = dialog->findChild<QAbstractItemView *>(QStringLiteral("listView")))
            list->clearSelection();
        name->setText(path);
        if (dialog->selectedFiles() != QStringList{path})
            return false;
        // accept() checks the file and may ask about it in a message box of
        // its own ("file not found", "replace it?"). That box's loop must not
        // run inside the poll, or no poll could answer or end it.
        // (The dialog as the timer's context: gone, nothing is called.)
        QTimer::singleShot(0, dialog, [dialog] {
            static_cast<QDialog *>(dialog)->accept(); // QFileDialog hides it
        });
        return true;
    }

    static QString modal_text(QWidget *modal)
    {
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            return box->text();
        return modal->windowTitle();
    }

    static QList<Step> clicks(const QStringList &buttons)
    {
        QList<Step> steps;
        for (const QString &b : buttons)
            steps << click(b);
        return steps;
    }

    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (m_steps.isEmpty()) {
            m_timer.stop();
            return;
        }
        if (m_deadline.hasExpired()) {
            // Given up: what is still modal goes, so the test goes on to
            // fail on done() instead of hanging in the dialog's loop.
            if (modal) {
                qWarning("ModalScript: gave up waiting, ending the modal %s \"%s\"",
                         modal->metaObject()->className(), qPrintable(modal_text(modal)));
                end_modal(modal);
            } else {
                m_timer.stop();
            }
            return;
        }
        // A dialog just answered may still be on its way out; the lexicon
        // toolbox shows its one progress box again for every conversion.
        if (!modal || !modal->isVisible() || (modal == m_last && modal->isVisible()))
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

// Closes every modal widget that shows up while it lives, for tests that
// must never block on a question (traffic fuzzing, load cycles).
class ModalGuard : public QObject
{
public:
    ModalGuard()
    {
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                ++m_closed;
                ModalScript::end_modal(modal);
            }
        });
        m_timer.start(20);
    }

    // How many it closed.
    int closed() const { return m_closed; }

private:
    QTimer m_timer;
    int m_closed = 0;
};
