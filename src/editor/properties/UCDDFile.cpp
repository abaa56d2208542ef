/*
 * Reads distortion patterns by index out of an open storage, and finds a pattern by its identity.
 * Open sets up the storage and its name list, OpenPattern gives one pattern's stream, and
 * ReadPattern and IndexOf build on it. The list is the mark of an open file: a null list means
 * closed.
 */
#include "editor/properties/UCDDFile.h"

#include "foundation/UDocFile.h"
#include "imaging/UCoonsDistortion.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FileStream.h"

#include <exception>

VCL_DEFINE_CLASS(TCDDFile, "TCDDFile")

TCDDFile::TCDDFile(vcl::TComponent* owner) : vcl::TComponent(owner) {}

TCDDFile::~TCDDFile()
{
    Close();
}

void TCDDFile::Open(const QString& fileName)
{
    Close();
    auto storage = std::make_unique<TFileStorage>(fileName, vcl::fmOpenRead | vcl::fmShareDenyWrite);
    // Built on a local storage: if this throws, both members stay empty and the file counts as
    // closed.
    FList = std::make_unique<TDocStreamList>(*storage, QStringLiteral("CoonsDistortionData\\NameList"));
    FStorage = std::move(storage);
}

void TCDDFile::Close()
{
    // The list was made on the storage, so it goes first.
    FList.reset();
    FStorage.reset();
}

int TCDDFile::GetCount() const
{
    return FList ? FList->Count() : 0;
}

std::unique_ptr<TDocStream> TCDDFile::OpenPattern(int index)
{
    if (!FList)
        throw vcl::EInvalidOperation(QStringLiteral("変形パターンのファイルが開かれていません"));
    return FList->OpenStream(index, vcl::fmOpenRead | vcl::fmShareExclusive);
}

void TCDDFile::ReadPattern(TCoonsDistortion& distortion, int index)
{
    const std::unique_ptr<TDocStream> stream = OpenPattern(index);
    distortion.ReadData(*stream);
}

int TCDDFile::IndexOf(const TCoonsDistortion& distortion)
{
    if (distortion.IsEmpty())
        return -1;
    TCoonsDistortion scratch;
    for (int index = 0; index < GetCount(); ++index) {
        try {
            ReadPattern(scratch, index);
        } catch (const std::exception&) {
            continue;
        }
        if (scratch.IsSameID(distortion))
            return index;
    }
    return -1;
}
