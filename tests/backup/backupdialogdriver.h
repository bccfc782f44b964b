// Runs one backup or restore through the backup dialog, answering its file
// dialog and closing its result page, and reports what they showed.
#pragma once

#include "backup/backupdialog.h"
#include "backup/backupdialog_form.h"
#include "modaldialogs.h"

#include <QFileDialog>
#include <QStackedWidget>
#include <QThread>

namespace backupfixture {

struct Outcome
{
    QString proposed; // the file dialog's starting file
    QString caption;
    QString prompt, dir;
    bool threadStoppedAtResult = false;
};

// op 0 backs up, 1 restores: chooses `path` in the file dialog (or cancels
// it when empty) and closes the result page.
inline Outcome operate(BackupDialog &dlg, int op, const QString &path)
{
    Outcome out;
    QList<ModalScript::Step> steps{ModalScript::choose_file(path, [&out](QFileDialog *fd) {
        out.caption = fd->windowTitle();
        out.proposed = fd->selectedFiles().value(0);
    })};
    if (!path.isEmpty())
        steps << ModalScript::act([&out, &dlg](QWidget *w) {
            if (w != &dlg || dlg.form()->stackedWidget->currentWidget() != dlg.form()->pagePrompt)
                return false;
            out.prompt = dlg.form()->labelPrompt->text();
            out.dir = dlg.form()->labelDir->text();
            out.threadStoppedAtResult = !dlg.worker_thread()->isRunning();
            dlg.form()->btnOk->click();
            return true;
        });
    ModalScript script(steps, 20000);
    if (op == 0)
        dlg.slot_backup_lexicon_and_settings();
    else
        dlg.slot_restore_lexicon_and_settings();
    return out;
}

} // namespace backupfixture
