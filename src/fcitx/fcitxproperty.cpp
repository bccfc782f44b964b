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
    if (prop.contains(kPrefixPunc))
        return FcitxPropertyKind::Punc;
    return FcitxPropertyKind::Other;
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
