// The candidate window as a screen reader reads it: the candidate table is a
// list whose items are the shown candidates, each named by its word and
// described by its key and code hint, the highlighted one selected; the
// preedit line reads as the code typed; the auxiliary popup (a mode or
// lexicon name the panel flashes) is a notification. On each keystroke
// that changes the candidates the highlighted item reports itself renamed
// and selected, and the announcer (a notification that names the
// highlighted candidate) reports itself shown: screen readers follow the
// first only in the window that has the focus, which this one never takes
// (Orca, for one), but say a notification wherever it shows. Qt 5 has no
// event for a plain announcement.
#pragma once

#include <QObject>
#include <QString>

class InputWin;
class QTimer;

// The candidate window read by a screen reader: the accessible list
// (installed once per process, after the QApplication exists) and an
// announcer for this window.
void make_candidate_window_accessible(InputWin *win);

class CandidateAnnouncer : public QObject
{
    Q_OBJECT

public:
    explicit CandidateAnnouncer(InputWin *win);

    // The candidates or the preedit changed: announced once the
    // keystroke's updates are all in (they come as several messages) and
    // the window shows.
    void schedule();

    // What the announcement says: the highlighted candidate, its key and
    // code; empty when there is none.
    QString text() const;
    InputWin *window() const { return m_win; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void announce();

    InputWin *m_win;
    QTimer *m_timer;
    QString m_lastCandidates;
    QString m_lastPreedit;
};
