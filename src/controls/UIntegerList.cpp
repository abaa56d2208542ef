#include "controls/UIntegerList.h"

#include "platform/text/Format.h"

const vcl::TClassInfo& TIntegerList::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TIntegerList>, QStringLiteral("TIntegerList"),
                                      [](auto& p) { p.Event(QStringLiteral("OnChange"), &TIntegerList::OnChange); });
    return info;
}

TIntegerList::TIntegerList(int count) : FValues(static_cast<size_t>(count), 0) {}

void TIntegerList::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw EIntegerList(vcl::Format(QStringLiteral("リストのインデックスが範囲を超えています (%d)"), {index}));
}

int TIntegerList::GetValue(int index) const
{
    CheckIndex(index);
    return FValues[static_cast<size_t>(index)];
}

void TIntegerList::SetValue(int index, int value)
{
    CheckIndex(index);
    int& stored = FValues[static_cast<size_t>(index)];
    if (stored == value)
        return;
    stored = value;
    if (OnChange)
        OnChange(this);
}

void TIntegerList::AssignTo(vcl::TPersistent* dest) const
{
    auto* list = dynamic_cast<TIntegerList*>(dest);
    if (!list) {
        inherited::AssignTo(dest);
        return;
    }
    if (list->Count() != Count())
        throw EIntegerList(QStringLiteral("Count of Values is mismatch."));
    if (list->FValues == FValues)
        return;
    list->FValues = FValues;
    if (list->OnChange)
        list->OnChange(list);
}

const vcl::TClassInfo& TAlignOffset::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TAlignOffset>, QStringLiteral("TAlignOffset"), [](auto& p) {
        p.Integer(QStringLiteral("Left"), &TAlignOffset::Left, &TAlignOffset::SetLeft).Default(0);
        p.Integer(QStringLiteral("Top"), &TAlignOffset::Top, &TAlignOffset::SetTop).Default(0);
        p.Integer(QStringLiteral("Right"), &TAlignOffset::Right, &TAlignOffset::SetRight).Default(0);
        p.Integer(QStringLiteral("Bottom"), &TAlignOffset::Bottom, &TAlignOffset::SetBottom).Default(0);
    });
    return info;
}

TAlignOffset::TAlignOffset() : TIntegerList(4) {}

void TAlignOffset::AdjustRect(vcl::TRect& rect) const
{
    rect.Left += Left();
    rect.Top += Top();
    rect.Right -= Right();
    rect.Bottom -= Bottom();
}
