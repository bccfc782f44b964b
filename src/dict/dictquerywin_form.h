// The widget tree of the dictionary window, built in code. Object names are
// the ones the style sheets and tests address.
#pragma once

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTextEdit>
#include <QWidget>

// Holds plain pointers to every control, layout, menu and action of the window. setupUi creates
// them all, so no field may be read before it has run. Each object is owned through the Qt parent
// chain that ends at the window, not by this class.
class Ui_DictQueryWin
{
public:
    QWidget *centralwidget;
    QGridLayout *gridLayout_2;
    QHBoxLayout *horizontalLayout;
    QLineEdit *ledtFind;
    QPushButton *btnQuery;
    QPushButton *btnSwitchDict;
    QPushButton *btnExit;
    QGridLayout *gridLayout;
    QListWidget *listWidgetCandi;
    QTextEdit *textEditExplain;
    QTextEdit *textEditBase;
    QMenuBar *menubar;
    QMenu *menuEdit;
    QAction *actionCut;
    QAction *actionCopy;
    QAction *actionPaste;
    QAction *actionSelectCopyAll;
    QAction *actionSave;
    QAction *actionDelete;

    // Call once, on the window this form belongs to, before any member is read.
    void setupUi(QMainWindow *win)
    {
        win->setObjectName(QStringLiteral("DictQueryWin"));
        win->resize(800, 600);
        // A copy of the window's font with only the point size raised to 12; the same copy is
        // later given to the edit menu.
        QFont font = win->font();
        font.setPointSize(12);
        win->setFont(font);

        centralwidget = new QWidget(win);
        centralwidget->setObjectName(QStringLiteral("centralwidget"));
        gridLayout_2 = new QGridLayout(centralwidget);
        gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));

        horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        ledtFind = new QLineEdit(centralwidget);
        ledtFind->setObjectName(QStringLiteral("ledtFind"));
        // Expanding sideways, together with the stretch of 3 set on index 0, gives the search
        // field all the spare width of the row while the three buttons keep their preferred size.
        ledtFind->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        ledtFind->setAccessibleName(QStringLiteral("查询内容"));
        btnQuery = new QPushButton(QStringLiteral("查询"), centralwidget);
        btnQuery->setObjectName(QStringLiteral("btnQuery"));
        btnSwitchDict = new QPushButton(QStringLiteral("切换字典"), centralwidget);
        btnSwitchDict->setObjectName(QStringLiteral("btnSwitchDict"));
        btnExit = new QPushButton(QStringLiteral("退出"), centralwidget);
        btnExit->setObjectName(QStringLiteral("btnExit"));
        horizontalLayout->addWidget(ledtFind);
        horizontalLayout->addWidget(btnQuery);
        horizontalLayout->addWidget(btnSwitchDict);
        horizontalLayout->addWidget(btnExit);
        // Index 0 is ledtFind, the first widget added; the buttons keep stretch 0.
        horizontalLayout->setStretch(0, 3);
        gridLayout_2->addLayout(horizontalLayout, 0, 0);

        gridLayout = new QGridLayout();
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        listWidgetCandi = new QListWidget(centralwidget);
        listWidgetCandi->setObjectName(QStringLiteral("listWidgetCandi"));
        textEditExplain = new QTextEdit(centralwidget);
        textEditExplain->setObjectName(QStringLiteral("textEditExplain"));
        textEditBase = new QTextEdit(centralwidget);
        textEditBase->setObjectName(QStringLiteral("textEditBase"));
        // No labels on screen: named for a screen reader.
        listWidgetCandi->setAccessibleName(QStringLiteral("词条"));
        textEditExplain->setAccessibleName(QStringLiteral("释义"));
        textEditBase->setAccessibleName(QStringLiteral("编码与读音"));
        // The list spans rows 0 and 1 of column 0, so it runs the full height beside both text
        // panes.
        gridLayout->addWidget(listWidgetCandi, 0, 0, 2, 1);
        gridLayout->addWidget(textEditExplain, 0, 1);
        gridLayout->addWidget(textEditBase, 1, 1);
        // The row stretches of 3 and 2 split the right column's spare height between the
        // explanation and the code pane, so 500 spare pixels give about 300 and 200. The column
        // stretches of 2 and 5 give the list two sevenths of the spare width.
        gridLayout->setRowStretch(0, 3);
        gridLayout->setRowStretch(1, 2);
        gridLayout->setColumnStretch(0, 2);
        gridLayout->setColumnStretch(1, 5);
        gridLayout_2->addLayout(gridLayout, 1, 0);
        // Only row 1 stretches, so the search row keeps its natural height and the list and panes
        // take all extra height on resize.
        gridLayout_2->setRowStretch(1, 1);
        win->setCentralWidget(centralwidget);

        menubar = new QMenuBar(win);
        menubar->setObjectName(QStringLiteral("menubar"));
        menuEdit = new QMenu(QStringLiteral("编辑"), menubar);
        menuEdit->setObjectName(QStringLiteral("menuEdit"));
        menuEdit->setFont(font); // popups do not inherit the window's font
        // addAction creates each action as a child of the menu and returns it, so the pointers
        // stay valid as long as the menu lives.
        actionCut = menuEdit->addAction(QStringLiteral("剪切"));
        actionCopy = menuEdit->addAction(QStringLiteral("复制"));
        actionPaste = menuEdit->addAction(QStringLiteral("粘贴"));
        actionSelectCopyAll = menuEdit->addAction(QStringLiteral("选择所有并复制"));
        // The separator keeps the clipboard actions apart from the two that save or delete the
        // entry on show.
        menuEdit->addSeparator();
        actionSave = menuEdit->addAction(QStringLiteral("保存当前词条信息"));
        actionDelete = menuEdit->addAction(QStringLiteral("删除当前词条信息"));
        // The object names are set only after all six actions exist; tests and style sheets find
        // the actions by these names.
        actionCut->setObjectName(QStringLiteral("actionCut"));
        actionCopy->setObjectName(QStringLiteral("actionCopy"));
        actionPaste->setObjectName(QStringLiteral("actionPaste"));
        actionSelectCopyAll->setObjectName(QStringLiteral("actionSelectCopyAll"));
        actionSave->setObjectName(QStringLiteral("actionSave"));
        actionDelete->setObjectName(QStringLiteral("actionDelete"));
        menubar->addMenu(menuEdit);
        win->setMenuBar(menubar);
    }
};
