/*
 * Reads a skin's skin.ini into the plain structs that the candidate window and the toolbar draw
 * from, and lists the installed skins. A SkinReader wraps QSettings over one skin directory, and
 * each typed reader reads a key inside the group that begin opened. A missing or wrong value turns
 * into a neutral one: 0, the bare directory, a null rect or size, or an invalid colour. Each read
 * function checks that the file exists, fills a local struct that starts from its defaults, and
 * copies it out at the end, so the caller's struct is only ever written whole.
 */
#include "skin/skin.h"

#include "common/datadir.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QVariant>

namespace {

// Frame pieces are a few pixels thick; a garbage value must not blow the
// candidate window up to the size of the screen or make a size negative.
constexpr int kMaxFramePiece = 200;

// Appended straight onto skinDir everywhere except the scan, which adds its own '/', so skin
// directories are passed with a trailing separator.
const char kSkinFile[] = "skin.ini";

class SkinReader
{
public:
    // The directory is kept so that image() can turn every file name into a full path.
    SkinReader(const QString &skinDir)
        : m_dir(skinDir), m_ini(skinDir + kSkinFile, QSettings::IniFormat)
    {
    }

    void begin(const char *group) { m_ini.beginGroup(QLatin1String(group)); }
    void end() { m_ini.endGroup(); }

    // Trims the value and parses it as base 10; a missing key or anything that is not a whole
    // number reads 0, which for a flag hides the button. Example: " 1 " gives 1, "yes" gives 0.
    int integer(const char *key)
    {
        bool ok = false;
        const int v = m_ini.value(QLatin1String(key)).toString().trimmed().toInt(&ok, 10);
        return ok ? v : 0;
    }
    // Clamped into 0..kMaxFramePiece: "-3" gives 0 and "5000" gives 200.
    int frame_piece(const char *key) { return qBound(0, integer(key), kMaxFramePiece); }
    QString image(const char *key)
    {
        // A value that Qt reads as a list or a typed value is not a file name.
        const QVariant v = m_ini.value(QLatin1String(key));
        // A missing key gives an invalid QVariant, not a String, so the result is the bare
        // directory. Example: directory D/ and value " top.png" give D/top.png.
        return m_dir + (v.type() == QVariant::String ? v.toString().trimmed() : QString());
    }
    QRect rect(const char *key)
    {
        const QVariant v = m_ini.value(QLatin1String(key));
        // Only a value that QSettings reads as a rectangle (the @Rect(...) form in INI) counts;
        // anything else gives a null QRect.
        return v.type() == QVariant::Rect ? v.toRect() : QRect();
    }
    QColor color(const char *key)
    {
        const QVariant v = m_ini.value(QLatin1String(key));
        // A missing key and any name QColor does not accept both give an invalid QColor, which the
        // header treats as "use the settings' colour".
        const QString name = v.type() == QVariant::String ? v.toString().trimmed() : QString();
        return QColor::isValidColor(name) ? QColor(name) : QColor();
    }
    QSize size(const char *key)
    {
        const QVariant v = m_ini.value(QLatin1String(key));
        // As with rect(): only the @Size(...) form counts; anything else gives a null QSize.
        return v.type() == QVariant::Size ? v.toSize() : QSize();
    }

private:
    QString m_dir;
    QSettings m_ini;
};

bool has_skin_file(const QString &skinDir)
{
    if (QFileInfo(skinDir + kSkinFile).isFile())
        return true;
    // Logs the directory itself, so the message shows which skin was missing.
    qWarning().noquote() << "skin file isn't exist:" << skinDir;
    return false;
}

} // namespace

bool read_skin_input_win(const QString &skinDir, SkinInputWin *skin)
{
    if (!has_skin_file(skinDir))
        return false;
    SkinReader r(skinDir);
    SkinInputWin s;
    // Every key below is read relative to [CandidateWin] until end() closes the group.
    r.begin("CandidateWin");
    s.bgTopImgHeight = r.frame_piece("bgTopImgHeight");
    s.bgBottomImgHeight = r.frame_piece("bgBottomImgHeight");
    s.bgLeftImgWidth = r.frame_piece("bgLeftImgWidth");
    s.bgRightImgWidth = r.frame_piece("bgRightImgWidth");
    s.bgCenterImg = r.image("bgCenterImg");
    s.bgTopImg = r.image("bgTopImg");
    s.bgBottomImg = r.image("bgBottomImg");
    s.bgLeftImg = r.image("bgLeftImg");
    s.bgRightImg = r.image("bgRightImg");
    s.fullIco = r.image("fullIco");
    s.halfIco = r.image("halfIco");
    s.cnMarkIco = r.image("cnMarkIco");
    s.enMarkIco = r.image("enMarkIco");
    s.prev0PageIco = r.image("prev0PageIco");
    s.prev1PageIco = r.image("prev1PageIco");
    s.next0PageIco = r.image("next0PageIco");
    s.next1PageIco = r.image("next1PageIco");
    s.candiWordTextColor = r.color("candiWordTextColor");
    s.candiHighlightColor = r.color("candiHighlightColor");
    s.candiPromptTextColor = r.color("candiPromptTextColor");
    r.end();
    *skin = s;
    return true;
}

bool read_skin_toolbar(const QString &skinDir, SkinToolBar *skin)
{
    if (!has_skin_file(skinDir))
        return false;
    SkinReader r(skinDir);
    SkinToolBar s;
    r.begin("ToolbarBg");
    s.size0 = r.size("size0");
    s.size1 = r.size("size1");
    s.bgImg0 = r.image("bgImg0");
    s.bgImg1 = r.image("bgImg1");
    r.end();

    // The first group has to be closed before this one opens; otherwise these keys would be looked
    // up under ToolbarBg/ToolbarBtn.
    r.begin("ToolbarBtn");
    s.btnLogoFlg = r.integer("btnLogoFlg");
    s.btnLogoGeometry = r.rect("btnLogoGeometry");
    s.btnLogoImg = r.image("btnLogoImg");
    s.btnExtMenuFlg = r.integer("btnExtMenuFlg");
    s.btnExtMenuGeometry = r.rect("btnExtMenuGeometry");
    s.btnExtMenuOpenImg = r.image("btnExtMenuOpenImg");
    s.btnExtMenuClosedImg = r.image("btnExtMenuClosedImg");
    s.btnModeFlg = r.integer("btnModeFlg");
    s.btnModeGeometry = r.rect("btnModeGeometry");
    s.btnCharWidthFlg = r.integer("btnCharWidthFlg");
    s.btnCharWidthGeometry = r.rect("btnCharWidthGeometry");
    s.btnCharWidthFullImg = r.image("btnCharWidthFullImg");
    s.btnCharWidthHalfImg = r.image("btnCharWidthHalfImg");
    s.btnMarkFlg = r.integer("btnMarkFlg");
    s.btnMarkGeometry = r.rect("btnMarkGeometry");
    s.btnMarkCnImg = r.image("btnMarkCnImg");
    s.btnMarkEnImg = r.image("btnMarkEnImg");
    s.btnSettingFlg = r.integer("btnSettingFlg");
    s.btnSettingGeometry = r.rect("btnSettingGeometry");
    s.btnSettingCnImg = r.image("btnSettingCnImg");
    s.btnGenerateFlg = r.integer("btnGenerateFlg");
    s.btnGenerateGeometry = r.rect("btnGenerateGeometry");
    s.btnGenerateImg = r.image("btnGenerateImg");
    s.btnSearchFlg = r.integer("btnSearchFlg");
    s.btnSearchGeometry = r.rect("btnSearchGeometry");
    s.btnSearchImg = r.image("btnSearchImg");
    s.btnCharFontFlg = r.integer("btnCharFontFlg");
    s.btnCharFontGeometry = r.rect("btnCharFontGeometry");
    s.btnCharFontSimpImg = r.image("btnCharFontSimpImg");
    s.btnCharFontTradImg = r.image("btnCharFontTradImg");
    s.btnCharSetFlg = r.integer("btnCharSetFlg");
    s.btnCharSetGeometry = r.rect("btnCharSetGeometry");
    s.btnCharSetGbImg = r.image("btnCharSetGbImg");
    s.btnCharSetGbkImg = r.image("btnCharSetGbkImg");
    s.btnKeyboardFlg = r.integer("btnKeyboardFlg");
    s.btnKeyboardGeometry = r.rect("btnKeyboardGeometry");
    s.btnKeyboardImg = r.image("btnKeyboardImg");
    r.end();
    *skin = s;
    return true;
}

QStringList scan_skin_ids_in(const QString &skinRoot)
{
    QDir root(skinRoot);
    // Only real sub-directories, sorted ignoring case. Each directory's name is its skin id.
    const QStringList dirs =
        root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    QStringList ids;
    for (const QString &d : dirs) {
        // isFile rejects a directory named skin.ini, so only a directory holding a regular file is
        // listed.
        if (QFileInfo(root.filePath(d) + QLatin1Char('/') + kSkinFile).isFile())
            ids << d;
    }
    return ids;
}

QStringList scan_skin_ids()
{
    // The same scan over the skin root that skin_root_dir gives.
    return scan_skin_ids_in(skin_root_dir());
}
