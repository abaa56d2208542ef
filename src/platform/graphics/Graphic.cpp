/*
 * Supplies a graphic's default behaviour: change notification, file access and comparison by
 * stream contents. Descendants provide the stream format in LoadFromStream and SaveToStream, where
 * the file methods, ReadData and WriteData end up unless overridden.
 */
#include "platform/graphics/Graphic.h"

#include "platform/core/FileStream.h"
#include "platform/core/MemoryStream.h"
#include "platform/graphics/GraphicsExceptions.h"

namespace vcl {

VCL_DEFINE_CLASS(TGraphic, "TGraphic")

void TGraphic::SetModified(bool value)
{
    // Setting true fires OnChange through Changed, even if the flag was already set; setting false
    // clears it silently.
    if (value)
        Changed();
    else
        FModified = false;
}

void TGraphic::Changed()
{
    // Set before the call, so that the handler already sees Modified() as true.
    FModified = true;
    if (OnChange)
        OnChange(this);
}

void TGraphic::SetTransparentValue(bool value)
{
    if (FTransparent == value)
        return;
    FTransparent = value;
    Changed();
}

void TGraphic::LoadFromFile(const QString& fileName)
{
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(stream);
}

void TGraphic::SaveToFile(const QString& fileName) const
{
    TFileStream stream(fileName, fmCreate);
    SaveToStream(stream);
}

void TGraphic::LoadFromClipboardFormat(uint16_t, const QByteArray&, const HPALETTE&)
{
    throw EInvalidGraphic(QStringLiteral("サポートされていないクリップボード形式です"));
}

void TGraphic::SaveToClipboardFormat(uint16_t&, QByteArray&, HPALETTE&) const
{
    throw EInvalidGraphic(QStringLiteral("サポートされていないクリップボード形式です"));
}

bool TGraphic::Equals(const TGraphic* graphic) const
{
    if (!graphic || &graphic->ClassType() != &ClassType())
        return false;
    // Empty graphics are settled here without writing a stream; two empty ones of the same class
    // are equal.
    if (Empty() || graphic->Empty())
        return Empty() && graphic->Empty();
    TMemoryStream mine, theirs;
    WriteData(mine);
    graphic->WriteData(theirs);
    return mine.Size() == theirs.Size() &&
           std::equal(mine.Memory(), mine.Memory() + mine.Size(), theirs.Memory());
}

void TGraphic::ReadData(TStream& stream)
{
    LoadFromStream(stream);
}

void TGraphic::WriteData(TStream& stream) const
{
    SaveToStream(stream);
}

} // namespace vcl
