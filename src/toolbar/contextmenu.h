// The panel's right-click menu, opened at the pointer by the candidate window
// and the status toolbar. It takes no focus and bypasses the window manager,
// so it cannot notice outside clicks itself: the X11 event monitor reports
// every key and button press of the display, and the menu closes on those.
#pragma once

#include "common/tarneltypes.h"

#include <QMenu>
#include <QString>

class QAction;
class QActionGroup;

class ContextMenu : public QMenu
{
    Q_OBJECT

public:
    explicit ContextMenu(QWidget *parent = nullptr);
    ~ContextMenu() override;

    // Puts the check mark on the lexicon in use, none on the others.
    void update_lexicon_checked_ico();

signals:
    void signal_open_setting_win();
    void signal_open_user_word_dialog(QString wordText, QString wordCode);
    void signal_restore_all_settings();
    void signal_open_lexicon_tool();
    void signal_open_textEdit_win(TextEditMode mode);
    void signal_backup_lexicon_and_settings();
    void signal_restore_lexicon_and_settings();
    void signal_show_version_info();
    void signal_ime_table_changed();

public slots:
    void slot_key_pressed(int key);
    void slot_button_pressed(int button);
    void slot_show_context_menu();

protected slots:
    void on_action11_clicked();
    void on_action12_clicked();
    void on_action15_clicked();
    void on_action21_clicked();
    void on_action22_clicked();
    void on_action211_clicked();
    void on_action212_clicked();
    void on_action213_clicked();
    void on_actionGrpLexicon_clicked(QAction *act);
    void on_action222_clicked();
    void on_action3_clicked();
    void on_action31_clicked();
    void on_action32_clicked();
    void on_action33_clicked();
    void slot_update_lexicon_list();

private:
    QMenu *new_sub_menu(const QString &title);
    QAction *new_action(QMenu *menu, const QString &objectName, const QString &text,
                        void (ContextMenu::*slot)());
    // Hides the menu together with any open sub-menu: they are separate tool
    // windows, so hiding the top one alone would leave them on screen.
    void close_all();

    QMenu *m_menuImeSetting = nullptr;
    QMenu *m_menuManageTool = nullptr;
    QMenu *m_menuInstruction = nullptr;
    QMenu *m_menuLexiconTool = nullptr;
    QMenu *m_menuLexiconSwitch = nullptr;
    QActionGroup *m_actionGrpLexicon = nullptr;
    QAction *m_action222 = nullptr;
    QString m_curLexicon;
};
