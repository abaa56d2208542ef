// The frame and shade catalogues: the input is read as a catalogue by TShadeList, every
// entry of every genre is taken, and each name it gives is looked for in the genres.
// max_len: 4096

#include "FuzzSupport.h"

#include "materials/UShadeList.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString fileName = fuzz::WriteInputFile(data, size, QStringLiteral("Shade.dat"));
    const TShadeList list(fileName);
    fuzz::Require(list.Genres().size() == static_cast<qsizetype>(list.GetGenreCount()));
    for (int i = 0; i < list.GetGenreCount(); ++i) {
        const TShadeInfo* genre = list.GetGenre(i);
        fuzz::Require(genre != nullptr);
        for (int n = 0; n < genre->GetFileCount(); ++n) {
            const TShadeFile entry = genre->GetFile(n);
            fuzz::Require(!entry.ListImage.isEmpty());
            for (const QString& name : {entry.ListImage, entry.FrameImage, entry.SoftFrameImage}) {
                int found = -1;
                list.FindFile(fuzz::ScratchFolder() + QStringLiteral("Data\\") + genre->Folder + QStringLiteral("\\") + name,
                              found);
                fuzz::Require(found < list.GetGenreCount());
            }
        }
    }
    fuzz::Require(list.GetGenre(list.GetGenreCount()) == nullptr);
    return 0;
}
