// The shipped skins "default" and "dark": the frame pieces and icons of the
// candidate window and the backgrounds and buttons of the status toolbar,
// plus the skin.ini that places them. Both are drawn by the same functions
// from their own colours, so they always have the same set of pictures.
// Everything is drawn at 1x and 2x so it stays crisp on any screen.
#include "artgen.h"

#include <QPainterPath>

namespace {

// The colours of one skin.
struct SkinLook
{
    const char *id;
    QColor accent;   // glyphs, outlines, the active page arrow
    QColor disc;     // a filled state icon
    QColor onDisc;   // the glyph on a filled state icon
    QColor face;     // inside an outlined state icon
    QColor inactive; // the page arrow without a page to go to
    QColor mark;     // the product mark's tile
    QColor panel;    // the candidate window's frame
    QColor border;   // rim of the frame and of the toolbar
    qreal frameRadius;
    int frameEdge;           // thickness of the frame's edge pieces
    QColor tile, tileBorder; // toolbar button faces
    QColor barTop, barBottom;
    // Text colours of the candidate window; invalid leaves them to the
    // colour settings.
    QColor wordText, highlight, promptText;
    const char *comment; // opens the skin.ini
};

const QColor kBlue(55, 126, 236);
const QColor kBlueDark(10, 120, 203);

const SkinLook kDefaultLook = {
    "default",
    kBlue,
    kBlue,
    QColor(255, 255, 255),
    QColor(255, 255, 255),
    QColor(170, 174, 180),
    kBlueDark,
    QColor(250, 251, 253),
    QColor(164, 193, 226),
    5,
    6,
    QColor(239, 244, 252),
    QColor(205, 219, 240),
    QColor(255, 255, 255),
    QColor(236, 242, 250),
    QColor(),
    QColor(),
    QColor(),
    "; The default skin. The candidate window draws its frame from the colour\n"
    "; settings for this skin and only takes the icons below; the frame pieces\n"
    "; are here for skins made from a copy of this one.\n",
};

// Light text on near-black. The toolbar's mode text keeps its blue, so the
// toolbar is dark enough for that blue to stay readable on it.
const SkinLook kDarkLook = {
    "dark",
    QColor(94, 166, 255),
    QColor(47, 123, 224),
    QColor(255, 255, 255),
    QColor(31, 34, 40),
    QColor(88, 95, 108),
    kBlueDark,
    QColor(31, 34, 40),
    QColor(70, 77, 90),
    0,
    1,
    QColor(44, 48, 56),
    QColor(66, 72, 84),
    QColor(38, 41, 48),
    QColor(26, 28, 33),
    QColor(230, 232, 236),
    QColor(94, 166, 255),
    QColor(150, 158, 172),
    "; The dark skin: light text on a dark frame. Its text colours take the\n"
    "; place of the colour settings of the candidate window.\n",
};

// Makes "skin/<id>/<name>".
class SkinPath
{
public:
    explicit SkinPath(const SkinLook &look)
        : m_dir(QStringLiteral("skin/%1/").arg(QLatin1String(look.id)))
    {
    }
    QString operator()(const char *name) const { return m_dir + QLatin1String(name); }

private:
    QString m_dir;
};

// The frame cut into the pieces an image skin stretches along the window's
// edges and over its middle.
void draw_frame_pieces(ArtSink &sink, const SkinLook &look)
{
    const SkinPath path(look);
    const int edge = look.frameEdge;
    const int size = 48;
    QImage whole = new_canvas(size, size);
    {
        QPainter p(&whole);
        if (look.frameRadius > 0) {
            draw_rounded_panel(p, QRectF(0.5, 0.5, size - 1, size - 1), look.frameRadius,
                               look.panel, look.border, 1.0);
        } else {
            // Stretched edge pieces keep only a straight, pixel-sharp line
            // intact: a square frame with a one-pixel rim.
            p.fillRect(QRect(0, 0, size, size), look.border);
            p.fillRect(QRect(1, 1, size - 2, size - 2), look.panel);
        }
    }
    sink.save_skeleton(crop(whole, QRect(edge, 0, size - 2 * edge, edge)), path("top.png"));
    sink.save_skeleton(crop(whole, QRect(edge, size - edge, size - 2 * edge, edge)),
                       path("bottom.png"));
    sink.save_skeleton(crop(whole, QRect(0, edge, edge, size - 2 * edge)), path("left.png"));
    sink.save_skeleton(crop(whole, QRect(size - edge, edge, edge, size - 2 * edge)),
                       path("right.png"));
    sink.save_skeleton(crop(whole, QRect(edge, edge, size - 2 * edge, size - 2 * edge)),
                       path("center.png"));
}

// Small filled triangle pointing left or right, centred in w x h.
QImage page_arrow(const SkinLook &look, bool next, bool active)
{
    const int w = 14, h = 16;
    QImage img = new_canvas(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(active ? look.accent : look.inactive);
    QPainterPath tri;
    if (next) {
        tri.moveTo(4, 3);
        tri.lineTo(11, 8);
        tri.lineTo(4, 13);
    } else {
        tri.moveTo(10, 3);
        tri.lineTo(3, 8);
        tri.lineTo(10, 13);
    }
    tri.closeSubpath();
    p.drawPath(tri);
    return img;
}

// Round state icon of the candidate window (20 x 20).
QImage state_icon(const SkinLook &look, const QString &text, bool filled, int pixel = 12,
                  qreal lift = 0)
{
    QImage img = new_canvas(20, 20);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(1.5, 1.5, 17, 17);
    p.setPen(QPen(look.accent, 1.2));
    p.setBrush(filled ? look.disc : look.face);
    p.drawEllipse(r);
    draw_centered_text(p, r.adjusted(lift, -1 - lift, lift, -1 - lift), text,
                       filled ? look.onDisc : look.accent, pixel, true);
    return img;
}

// Toolbar button face (28 x 28): a soft tile with a glyph.
QImage tool_button(const SkinLook &look, const QString &text, int pixel,
                   const QColor &color = QColor(), qreal lift = 0)
{
    QImage img = new_canvas(28, 28);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    draw_rounded_panel(p, QRectF(1.5, 1.5, 25, 25), 6, look.tile, look.tileBorder, 1.0);
    draw_centered_text(p, QRectF(1 + lift, -lift, 26, 27), text,
                       color.isValid() ? color : look.accent, pixel, true);
    return img;
}

// Punctuation glyphs drawn as shapes: fonts put them in odd corners of the
// em box. Chinese: a small ring and a comma; English: a dot and a comma.
void draw_marks(QPainter &p, const QPointF &c, bool chinese, const QColor &color, qreal s)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF left = c + QPointF(-3.2 * s, 1.5 * s);
    if (chinese) {
        p.setPen(QPen(color, 1.3 * s));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(left, 1.8 * s, 1.8 * s);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(left, 1.3 * s, 1.3 * s);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    const QPointF right = c + QPointF(3.0 * s, 0.6 * s);
    p.drawEllipse(right, 1.5 * s, 1.5 * s);
    QPainterPath tail;
    tail.moveTo(right + QPointF(0.4 * s, 0.2 * s));
    tail.quadTo(right + QPointF(1.6 * s, 2.5 * s), right + QPointF(-1.2 * s, 4.2 * s));
    tail.lineTo(right + QPointF(-1.5 * s, 3.6 * s));
    tail.quadTo(right + QPointF(0.2 * s, 2.4 * s), right + QPointF(-0.8 * s, 0.6 * s));
    tail.closeSubpath();
    p.drawPath(tail);
    p.restore();
}

QImage mark_icon(const SkinLook &look, bool chinese)
{
    QImage img = state_icon(look, QString(), chinese);
    QPainter p(&img);
    draw_marks(p, QPointF(10, 8.5), chinese, chinese ? look.onDisc : look.accent, 1.0);
    return img;
}

QImage mark_button(const SkinLook &look, bool chinese)
{
    QImage img = tool_button(look, QString(), 10);
    QPainter p(&img);
    draw_marks(p, QPointF(14, 11.5), chinese, look.accent, 1.5);
    return img;
}

QImage gear_button(const SkinLook &look)
{
    QImage img = tool_button(look, QString(), 10);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(14, 14);
    p.setPen(Qt::NoPen);
    p.setBrush(look.accent);
    for (int i = 0; i < 8; ++i) {
        p.drawRoundedRect(QRectF(-1.8, -9, 3.6, 5), 1, 1);
        p.rotate(45);
    }
    p.drawEllipse(QPointF(0, 0), 6, 6);
    p.setBrush(look.tile);
    p.drawEllipse(QPointF(0, 0), 2.6, 2.6);
    return img;
}

QImage search_button(const SkinLook &look)
{
    QImage img = tool_button(look, QString(), 10);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(look.accent, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(12.5, 12.5), 5.5, 5.5);
    p.drawLine(QPointF(16.5, 16.5), QPointF(21, 21));
    return img;
}

QImage keyboard_button(const SkinLook &look)
{
    QImage img = tool_button(look, QString(), 10);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(look.accent, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(5.5, 8.5, 17, 11), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(look.accent);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 5; ++col)
            p.drawRect(QRectF(7.5 + col * 3, 10.5 + row * 3, 1.8, 1.8));
    p.drawRect(QRectF(10, 16.5, 8, 1.6));
    return img;
}

QImage extend_button(const SkinLook &look, bool pointRight)
{
    QImage img = new_canvas(20, 28);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(look.accent, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (int k = 0; k < 2; ++k) {
        const qreal x = 6 + k * 5;
        if (pointRight) {
            p.drawLine(QPointF(x, 9), QPointF(x + 4, 14));
            p.drawLine(QPointF(x + 4, 14), QPointF(x, 19));
        } else {
            p.drawLine(QPointF(x + 4, 9), QPointF(x, 14));
            p.drawLine(QPointF(x, 14), QPointF(x + 4, 19));
        }
    }
    return img;
}

QImage toolbar_background(const SkinLook &look, int width)
{
    const int height = 40;
    QImage img = new_canvas(width, height);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, height);
    g.setColorAt(0, look.barTop);
    g.setColorAt(1, look.barBottom);
    QPainterPath body;
    body.addRoundedRect(QRectF(0.5, 0.5, width - 1, height - 1), 8, 8);
    p.fillPath(body, g);
    p.setPen(QPen(look.border, 1.0));
    p.drawPath(body);
    // The product mark on the left: a blue tile with the character 禾.
    draw_rounded_panel(p, QRectF(5.5, 6.5, 24, 27), 6, look.mark, look.mark, 1.0);
    draw_centered_text(p, QRectF(5, 6, 25, 27), QStringLiteral("禾"), Qt::white, 17, true);
    return img;
}

QByteArray rect(int x, int w)
{
    return QStringLiteral("@Rect(%1 6 %2 28)").arg(x).arg(w).toLatin1();
}

void draw_one_skin(ArtSink &sink, const SkinLook &look)
{
    const SkinPath path(look);
    draw_frame_pieces(sink, look);

    sink.save_skeleton(page_arrow(look, false, false), path("prev0.png"));
    sink.save_skeleton(page_arrow(look, false, true), path("prev1.png"));
    sink.save_skeleton(page_arrow(look, true, false), path("next0.png"));
    sink.save_skeleton(page_arrow(look, true, true), path("next1.png"));

    // Full width: a filled disc; half width: an outlined one with a half.
    sink.save_skeleton(state_icon(look, QStringLiteral("全"), true), path("full.png"));
    sink.save_skeleton(state_icon(look, QStringLiteral("半"), false), path("half.png"));
    sink.save_skeleton(mark_icon(look, true), path("cnmark.png"));
    sink.save_skeleton(mark_icon(look, false), path("enmark.png"));

    // Toolbar: collapsed and extended backgrounds and the button faces.
    const int x0 = 32;    // extend button
    const int xMode = 54; // mode text, 72 wide
    const int xWidth = 128;
    const int step = 30;
    const int collapsedW = xWidth + 3 * step + 6;
    const int extendedW = xWidth + 8 * step + 6;
    sink.save_skeleton(toolbar_background(look, collapsedW), path("toolbar0.png"));
    sink.save_skeleton(toolbar_background(look, extendedW), path("toolbar1.png"));
    sink.save_skeleton(extend_button(look, true), path("extopen.png"));
    sink.save_skeleton(extend_button(look, false), path("extclosed.png"));
    sink.save_skeleton(tool_button(look, QStringLiteral("全"), 15), path("tb_full.png"));
    sink.save_skeleton(tool_button(look, QStringLiteral("半"), 15), path("tb_half.png"));
    sink.save_skeleton(mark_button(look, true), path("tb_cnmark.png"));
    sink.save_skeleton(mark_button(look, false), path("tb_enmark.png"));
    sink.save_skeleton(gear_button(look), path("tb_setting.png"));
    sink.save_skeleton(tool_button(look, QStringLiteral("造"), 15), path("tb_generate.png"));
    sink.save_skeleton(search_button(look), path("tb_search.png"));
    sink.save_skeleton(tool_button(look, QStringLiteral("简"), 15), path("tb_simp.png"));
    sink.save_skeleton(tool_button(look, QStringLiteral("繁"), 15), path("tb_trad.png"));
    sink.save_skeleton(tool_button(look, QStringLiteral("GB"), 10), path("tb_gb.png"));
    sink.save_skeleton(tool_button(look, QStringLiteral("GBK"), 9), path("tb_gbk.png"));
    sink.save_skeleton(keyboard_button(look), path("tb_keyboard.png"));
    sink.save_skeleton(tool_button(look, QStringLiteral("禾"), 16, look.mark), path("tb_logo.png"));

    QByteArray ini;
    const QByteArray edge = QByteArray::number(look.frameEdge);
    ini += look.comment;
    ini += "[CandidateWin]\n";
    ini += "bgTopImgHeight=" + edge + "\nbgBottomImgHeight=" + edge + "\nbgLeftImgWidth=" + edge +
           "\nbgRightImgWidth=" + edge + "\n";
    ini += "bgCenterImg=center.png\nbgTopImg=top.png\nbgBottomImg=bottom.png\n"
           "bgLeftImg=left.png\nbgRightImg=right.png\n"
           "fullIco=full.png\nhalfIco=half.png\ncnMarkIco=cnmark.png\nenMarkIco=enmark.png\n"
           "prev0PageIco=prev0.png\nprev1PageIco=prev1.png\n"
           "next0PageIco=next0.png\nnext1PageIco=next1.png\n";
    if (look.wordText.isValid()) {
        ini += "candiWordTextColor=" + look.wordText.name().toLatin1() + "\n";
        ini += "candiHighlightColor=" + look.highlight.name().toLatin1() + "\n";
        ini += "candiPromptTextColor=" + look.promptText.name().toLatin1() + "\n";
    }
    ini += "\n";
    ini += "[ToolbarBg]\n";
    ini += "size0=@Size(" + QByteArray::number(collapsedW) + " 40)\n";
    ini += "size1=@Size(" + QByteArray::number(extendedW) + " 40)\n";
    ini += "bgImg0=toolbar0.png\nbgImg1=toolbar1.png\n\n";
    ini += "[ToolbarBtn]\n";
    // The product mark is part of the background; the logo button stays hidden.
    ini += "btnLogoFlg=0\nbtnLogoGeometry=@Rect(5 6 24 28)\nbtnLogoImg=tb_logo.png\n";
    ini += "btnExtMenuFlg=1\nbtnExtMenuGeometry=@Rect(" + QByteArray::number(x0) +
           " 6 20 28)\nbtnExtMenuOpenImg=extopen.png\nbtnExtMenuClosedImg=extclosed.png\n";
    ini += "btnModeFlg=1\nbtnModeGeometry=" + rect(xMode, 72) + "\n";
    ini += "btnCharWidthFlg=1\nbtnCharWidthGeometry=" + rect(xWidth, 28) +
           "\nbtnCharWidthFullImg=tb_full.png\nbtnCharWidthHalfImg=tb_half.png\n";
    ini += "btnMarkFlg=1\nbtnMarkGeometry=" + rect(xWidth + step, 28) +
           "\nbtnMarkCnImg=tb_cnmark.png\nbtnMarkEnImg=tb_enmark.png\n";
    ini += "btnSettingFlg=1\nbtnSettingGeometry=" + rect(xWidth + 2 * step, 28) +
           "\nbtnSettingCnImg=tb_setting.png\n";
    ini += "btnGenerateFlg=1\nbtnGenerateGeometry=" + rect(xWidth + 3 * step, 28) +
           "\nbtnGenerateImg=tb_generate.png\n";
    ini += "btnSearchFlg=1\nbtnSearchGeometry=" + rect(xWidth + 4 * step, 28) +
           "\nbtnSearchImg=tb_search.png\n";
    ini += "btnCharFontFlg=1\nbtnCharFontGeometry=" + rect(xWidth + 5 * step, 28) +
           "\nbtnCharFontSimpImg=tb_simp.png\nbtnCharFontTradImg=tb_trad.png\n";
    ini += "btnCharSetFlg=1\nbtnCharSetGeometry=" + rect(xWidth + 6 * step, 28) +
           "\nbtnCharSetGbImg=tb_gb.png\nbtnCharSetGbkImg=tb_gbk.png\n";
    ini += "btnKeyboardFlg=1\nbtnKeyboardGeometry=" + rect(xWidth + 7 * step, 28) +
           "\nbtnKeyboardImg=tb_keyboard.png\n";
    sink.save_skeleton_text(ini, path("skin.ini"));
}

void draw_skins(ArtSink &sink)
{
    draw_one_skin(sink, kDefaultLook);
    draw_one_skin(sink, kDarkLook);
}

} // namespace

static ArtRegistrar registrar("skin", draw_skins);
