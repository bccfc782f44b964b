/*
 * Builds the spoken name and description of an on-screen key: special keys by id from a fixed
 * table with no description, other keys by their symbol, described by cap and shifted symbol.
 */
#include "keyboard/keytexts.h"

#include "keyboard/keygeometry.h"

AccessibleText keyboard_key_text(int id, const QString &cap, const QString &normal,
                                 const QString &shift)
{
    static const struct
    {
        int id;
        const char *name;
    } special[] = {
        {vkgeo::kIdBackspace, "退格"}, {vkgeo::kIdTab, "制表"},   {vkgeo::kIdCaps, "大写锁定"},
        {vkgeo::kIdEnter, "回车"},     {vkgeo::kIdShift, "上档"}, {vkgeo::kIdInsert, "插入"},
        {vkgeo::kIdDel, "删除"},       {vkgeo::kIdSpace, "空格"}, {vkgeo::kIdEsc, "退出"},
    };
    for (const auto &k : special)
        if (k.id == id)
            return {QString::fromUtf8(k.name), QString()};
    if (normal.isEmpty())
        return {cap, shift.isEmpty() ? QString() : QStringLiteral("上档 ") + shift};
    // The cap is left out when it equals the symbol, so only a differing cap adds a "键" part.
    return {normal,
            join_parts({cap.isEmpty() || cap == normal ? QString() : QStringLiteral("键 ") + cap,
                        shift.isEmpty() ? QString() : QStringLiteral("上档 ") + shift})};
}
