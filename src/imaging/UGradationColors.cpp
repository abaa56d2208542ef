/*
 * Edits, streams and copies a list of colours and its repeat count, and tells the notifier about
 * real changes only. Each setter compares first and calls Changed when the value differs. Work
 * that touches several entries (reversing, reading, assigning) goes through these same setters
 * inside WithinUpdate, so that listeners are not called once per colour. The colours travel as a
 * binary property and the repeat count as an ordinary published one.
 */
#include "imaging/UGradationColors.h"

#include "imaging/UUpdateScope.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Filer.h"
#include "platform/core/Stream.h"

#include <QtEndian>

#include <algorithm>

namespace {

void RaiseRangeError()
{
    throw vcl::ERangeError(QStringLiteral("範囲チェック エラー"));
}

} // namespace

const vcl::TClassInfo& TGradationColors::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TGradationColors>, QStringLiteral("TGradationColors"),
                                      [](auto& p) {
                                          // Default(1) has to agree with the initial value of
                                          // FRepeatCount, because a property equal to its default
                                          // is left out when streaming.
                                          p.Integer(QStringLiteral("RepeatCount"), &TGradationColors::RepeatCount,
                                                    &TGradationColors::SetRepeatCount)
                                              .Default(1);
                                      });
    return info;
}

TGradationColors::TGradationColors()
    : FColors{vcl::clWhite, vcl::clBlack}, FNotifier(this)
{
}

bool TGradationColors::GetInterface(const vcl::TGUID& iid, void** out)
{
    // The notifier is asked first, and only for IBroadcaster; other interfaces fall through to the
    // base class.
    return vcl::AnswerInterfaces<IBroadcaster>(&FNotifier, iid, out) || inherited::GetInterface(iid, out);
}

void TGradationColors::SetCount(int count)
{
    if (count < 0)
        RaiseRangeError();
    if (count == GetCount())
        return;
    // Shrinking drops colours from the end, growing keeps the existing ones: white, black set to 3
    // becomes white, black, black.
    FColors.resize(static_cast<size_t>(count), vcl::clBlack);
    FNotifier.Changed();
}

vcl::TColor TGradationColors::GetColor(int index) const
{
    if (index < 0 || index >= GetCount())
        RaiseRangeError();
    return FColors[static_cast<size_t>(index)];
}

void TGradationColors::SetColor(int index, vcl::TColor value)
{
    // GetColor does the range check here, so a bad index raises before the unchecked access below.
    if (GetColor(index) == value)
        return;
    FColors[static_cast<size_t>(index)] = value;
    FNotifier.Changed();
}

void TGradationColors::SetRepeatCount(int32_t value)
{
    if (value == FRepeatCount)
        return;
    FRepeatCount = value;
    FNotifier.Changed();
}

void TGradationColors::Reverse()
{
    WithinUpdate(FNotifier, [this] {
        const int count = GetCount();
        // Stops at half the count, as going further would swap the pairs back. With 5 colours it
        // swaps 0 with 4 and 1 with 3, and index 2 stays.
        for (int i = 0; i < count / 2; ++i) {
            const vcl::TColor front = GetColor(i);
            SetColor(i, GetColor(count - 1 - i));
            SetColor(count - 1 - i, front);
        }
    });
}

TColorArray TGradationColors::BuildColorArray() const
{
    TColorArray colors;
    if (FColors.empty() || FRepeatCount < 1)
        return colors;
    colors.reserve(FColors.size() * static_cast<size_t>(FRepeatCount));
    for (int32_t i = 0; i < FRepeatCount; ++i)
        colors.insert(colors.end(), FColors.begin(), FColors.end());
    return colors;
}

void TGradationColors::ReadColors(vcl::TStream& stream)
{
    int32_t count = 0;
    stream.ReadBuffer(&count, sizeof count);
    count = qFromLittleEndian(count);
    const int64_t left = stream.Size() - stream.Position();
    // Checked before SetCount, so a damaged count neither allocates memory nor alters the list.
    // The product is taken in 64 bits because four times a large 32-bit count would overflow. Two
    // colours need 8 bytes after the count.
    if (count < 0 || static_cast<int64_t>(count) * 4 > left)
        throw vcl::EReadError(QStringLiteral("ストリームからの読み込みエラー"));
    WithinUpdate(FNotifier, [&] {
        SetCount(count);
        for (int32_t i = 0; i < count; ++i) {
            uint32_t value = 0;
            stream.ReadBuffer(&value, sizeof value);
            SetColor(i, static_cast<vcl::TColor>(qFromLittleEndian(value)));
        }
    });
}

void TGradationColors::WriteColors(vcl::TStream& stream) const
{
    const int32_t count = qToLittleEndian(static_cast<int32_t>(FColors.size()));
    stream.WriteBuffer(&count, sizeof count);
    for (vcl::TColor color : FColors) {
        const uint32_t value = qToLittleEndian(static_cast<uint32_t>(color));
        stream.WriteBuffer(&value, sizeof value);
    }
}

void TGradationColors::DefineProperties(vcl::TFiler& filer)
{
    inherited::DefineProperties(filer);
    // The last argument decides whether the property is written, so a default list adds nothing to
    // the stream.
    filer.DefineBinaryProperty(
        QStringLiteral("Colors"), [this](vcl::TStream& stream) { ReadColors(stream); },
        [this](vcl::TStream& stream) { WriteColors(stream); }, !IsDefaultList());
}

bool TGradationColors::IsDefaultList() const
{
    return FColors == TColorArray{vcl::clWhite, vcl::clBlack};
}

void TGradationColors::AssignTo(vcl::TPersistent* dest) const
{
    auto* target = dynamic_cast<TGradationColors*>(dest);
    if (!target) {
        inherited::AssignTo(dest);
        return;
    }
    WithinUpdate(target->FNotifier, [&] {
        target->SetRepeatCount(FRepeatCount);
        // The count is set before the colours, since SetColor raises for an index the target does
        // not have yet.
        target->SetCount(GetCount());
        for (int i = GetCount() - 1; i >= 0; --i)
            target->SetColor(i, FColors[static_cast<size_t>(i)]);
    });
}
