#include "fcitx/fcitxproperty.h"

#include "fcitx/fcitxcontract.h"

#include <QStringList>

namespace {

using namespace fcitx_contract;

FcitxPropertyKind kind_of(const QString &prop)
{
    if (prop.contains(kPrefixIm))
        return FcitxPropertyKind::InputMethod;
    if (prop.contains(kPrefixChttrans))
        return FcitxPropertyKind::Chttrans;
    if (prop.contains(kPrefixFullWidth))
        return FcitxPropertyKind::FullWidth;
    if (prop.contains(kPrefixPunc) || prop.contains(kPrefixPunctuation5))
        return FcitxPropertyKind::Punc;
    return FcitxPropertyKind::Other;
}

// fcitx 5 reports its current input method with a "label=" hint after the
// tip; fcitx 4 never does.
bool is_fcitx5_im(const QStringList &fields)
{
    return fields.value(0) + QLatin1Char(':') == kPrefixIm &&
           fields.mid(4).join(QLatin1Char(':')).contains(kImHintLabel5);
}

// Any input method fcitx 5 runs stands for the engine: the panel is its
// interface. A keyboard layout is the plain keyboard; the keyboard icon
// without a label is no input context at all ("Not available").
void read_fcitx5_im(const QStringList &fields, FcitxProperty &p)
{
    const QString hint = fields.mid(4).join(QLatin1Char(':'));
    p.imLabel = hint.mid(hint.indexOf(kImHintLabel5) + kImHintLabel5.size());
    if (!p.icon.startsWith(kImIconKeyboard5)) {
        p.im = FcitxImReport::Engine;
        p.visibility = ToolbarVisibility::Show;
    } else {
        p.im = p.imLabel.isEmpty() ? FcitxImReport::None : FcitxImReport::Keyboard;
        p.visibility = ToolbarVisibility::Hide;
    }
}

FcitxImReport im_of(const QString &prop)
{
    if (prop.contains(kImLabelTarnel) || prop.contains(kImLabelTarnelCn))
        return FcitxImReport::Engine;
    if (prop.contains(kImLabelKeyboard) || prop.contains(kImLabelKeyboardCn))
        return FcitxImReport::Keyboard;
    return FcitxImReport::None;
}

ToolbarVisibility visibility_of(const QString &prop)
{
    if (prop.contains(kPrefixIm + kImLabelTarnel) || prop.contains(kPrefixIm + kImLabelTarnelCn))
        return ToolbarVisibility::Show;
    if (prop.contains(kPrefixIm + kImLabelUs) || prop.contains(kPrefixIm + kImLabelNoWindowCn) ||
        prop.contains(kPrefixIm + kImLabelNoWindow))
        return ToolbarVisibility::Hide;
    return ToolbarVisibility::Keep;
}

// Which word of a pair wins when a string holds both is part of the
// behaviour peers have seen; each switch keeps its own order.
template <typename T>
std::optional<T> state_of(const QString &prop, const QString &first, T firstValue,
                          const QString &second, T secondValue)
{
    if (prop.contains(first))
        return firstValue;
    if (prop.contains(second))
        return secondValue;
    return std::nullopt;
}

} // namespace

FcitxProperty parse_fcitx_property(const QString &prop)
{
    FcitxProperty p;
    const QStringList fields = prop.split(QLatin1Char(':'));
    p.key = fields.value(0);
    p.label = fields.value(1);
    p.icon = fields.value(2);
    p.tip = fields.value(3);

    p.kind = kind_of(prop);
    switch (p.kind) {
    case FcitxPropertyKind::InputMethod:
        if (is_fcitx5_im(fields)) {
            read_fcitx5_im(fields, p);
            break;
        }
        p.im = im_of(prop);
        p.visibility = visibility_of(prop);
        break;
    case FcitxPropertyKind::Chttrans:
        p.charFont = state_of(prop, kChttransInactive, FONT_SIMP, kChttransActive, FONT_TRAD);
        break;
    case FcitxPropertyKind::FullWidth:
        p.charWidth = state_of(prop, kFullWidthActive, WIDTH_FULL, kFullWidthInactive, WIDTH_HALF);
        break;
    case FcitxPropertyKind::Punc:
        p.mark = state_of(prop, kPuncInactive, MARK_EN, kPuncActive, MARK_CN);
        break;
    case FcitxPropertyKind::Other:
        break;
    }
    return p;
}
