// Skin files: a directory under ~/.local/tarnel/skin/ holding "skin.ini" and
// the images it names. The candidate window reads the [CandidateWin] group,
// the status toolbar [ToolbarBg] and [ToolbarBtn]. Both windows use the
// readers here so the two never disagree about the file format.
#pragma once

#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

// Images and frame sizes of the candidate window. Every image is a full path
// (skin directory + file name); a missing key leaves the bare directory.
struct SkinInputWin
{
    int bgTopImgHeight = 0;
    int bgBottomImgHeight = 0;
    int bgLeftImgWidth = 0;
    int bgRightImgWidth = 0;
    QString bgCenterImg;
    QString bgTopImg;
    QString bgBottomImg;
    QString bgLeftImg;
    QString bgRightImg;
    QString fullIco;
    QString halfIco;
    QString cnMarkIco;
    QString enMarkIco;
    QString prev0PageIco;
    QString prev1PageIco;
    QString next0PageIco;
    QString next1PageIco;
    // Text colours of a skin drawn for them: light text on a dark frame
    // cannot take the colour settings, which suit light frames. Each one a
    // skin leaves out ("#rrggbb" or a colour name) is invalid and the
    // settings' colour is used.
    QColor candiWordTextColor;   // the preedit line and every candidate but the first
    QColor candiHighlightColor;  // the first candidate and the one under the mouse
    QColor candiPromptTextColor; // the code hints and the hint line
};

// Sizes, backgrounds and button placement of the status toolbar. A flag is
// non-zero when the button is shown; geometries are in toolbar coordinates.
struct SkinToolBar
{
    QSize size0; // collapsed
    QSize size1; // extended
    QString bgImg0;
    QString bgImg1;

    int btnLogoFlg = 0;
    QRect btnLogoGeometry;
    QString btnLogoImg;

    int btnExtMenuFlg = 0;
    QRect btnExtMenuGeometry;
    QString btnExtMenuOpenImg;
    QString btnExtMenuClosedImg;

    int btnModeFlg = 0;
    QRect btnModeGeometry;

    int btnCharWidthFlg = 0;
    QRect btnCharWidthGeometry;
    QString btnCharWidthFullImg;
    QString btnCharWidthHalfImg;

    int btnMarkFlg = 0;
    QRect btnMarkGeometry;
    QString btnMarkCnImg;
    QString btnMarkEnImg;

    int btnSettingFlg = 0;
    QRect btnSettingGeometry;
    QString btnSettingCnImg;

    int btnGenerateFlg = 0;
    QRect btnGenerateGeometry;
    QString btnGenerateImg;

    int btnSearchFlg = 0;
    QRect btnSearchGeometry;
    QString btnSearchImg;

    int btnCharFontFlg = 0;
    QRect btnCharFontGeometry;
    QString btnCharFontSimpImg;
    QString btnCharFontTradImg;

    int btnCharSetFlg = 0;
    QRect btnCharSetGeometry;
    QString btnCharSetGbImg;
    QString btnCharSetGbkImg;

    int btnKeyboardFlg = 0;
    QRect btnKeyboardGeometry;
    QString btnKeyboardImg;
};

// Read the candidate window's group of <skinDir>skin.ini into *skin.
// Returns false, logs "skin file isn't exist:" and leaves *skin untouched when
// the directory has no skin.ini.
bool read_skin_input_win(const QString &skinDir, SkinInputWin *skin);
// The same for the toolbar's two groups.
bool read_skin_toolbar(const QString &skinDir, SkinToolBar *skin);

// Ids of the installed skins: the sub-directories of the skin root that hold
// a skin.ini, sorted by name ignoring case.
QStringList scan_skin_ids();
QStringList scan_skin_ids_in(const QString &skinRoot);
