// The toolbar's form, built in code: a frame carrying the background image
// and the buttons placed on it by absolute geometry (the skin moves them).
#pragma once

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QWidget>

// Holds pointers to the form's widgets. All of them stay null until setupUi creates them under the
// window passed in.
class Ui_ToolbarWin
{
public:
    QHBoxLayout *horizontalLayout = nullptr;
    QFrame *frameToolbar = nullptr;
    QPushButton *btnLogo = nullptr;
    QPushButton *btnSearch = nullptr;
    QPushButton *btnMode = nullptr;
    QPushButton *btnCharWidth = nullptr;
    QPushButton *btnKeyboard = nullptr;
    QPushButton *btnMark = nullptr;
    QPushButton *btnSetting = nullptr;
    QPushButton *btnGenerate = nullptr;
    QPushButton *btnCharSet = nullptr;
    QPushButton *btnCharFont = nullptr;
    QPushButton *btnMenuExtend = nullptr;

    // Builds a horizontal layout with zero margins and zero spacing that holds one frame, so the
    // frame fills the window. The buttons are children of that frame rather than of the layout, so
    // their positions come from setGeometry and not from the layout.
    void setupUi(QWidget *win)
    {
        win->setObjectName(QStringLiteral("ToolbarWin"));
        win->resize(706, 98);
        win->setWindowTitle(QStringLiteral("IndicateWin"));
        win->setAccessibleName(QStringLiteral("青禾状态栏"));
        win->setCursor(Qt::PointingHandCursor);

        horizontalLayout = new QHBoxLayout(win);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setContentsMargins(0, 0, 0, 0);
        horizontalLayout->setSpacing(0);
        frameToolbar = new QFrame(win);
        frameToolbar->setObjectName(QStringLiteral("frameToolbar"));
        frameToolbar->setFrameShape(QFrame::NoFrame);
        horizontalLayout->addWidget(frameToolbar);

        // Every button is flat and has Qt::NoFocus, so clicking one never moves keyboard focus
        // onto it.
        auto button = [this](const char *name) {
            auto *b = new QPushButton(frameToolbar);
            b->setObjectName(QLatin1String(name));
            b->setFocusPolicy(Qt::NoFocus);
            b->setFlat(true);
            return b;
        };
        btnLogo = button("btnLogo");
        // Only the logo gets a fixed geometry here: x 5, y 8, 65 by 81. The other buttons keep
        // their default geometry until the skin places them.
        btnLogo->setGeometry(5, 8, 65, 81);
        btnLogo->setStyleSheet(QStringLiteral("border-image: url(:/image/transparent.png);"));
        btnSearch = button("btnSearch");
        btnMode = button("btnMode");
        // Copies the button's current font and changes only the point size to 12, so the family
        // and other attributes are kept.
        QFont modeFont = btnMode->font();
        modeFont.setPointSize(12);
        btnMode->setFont(modeFont);
        btnCharWidth = button("btnCharWidth");
        btnKeyboard = button("btnKeyboard");
        btnMark = button("btnMark");
        btnSetting = button("btnSetting");
        btnGenerate = button("btnGenerate");
        btnCharSet = button("btnCharSet");
        btnCharFont = button("btnCharFont");
        btnMenuExtend = button("btnMenuExtend");
    }
};
