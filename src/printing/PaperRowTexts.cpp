/*
 * Builds column texts from a paper, choosing by its runtime type and by whether printer forms are
 * at hand.
 */
#include "printing/PaperRowTexts.h"

#include "document/papers/UPaperCaptions.h"
#include "document/papers/UPaperInfo.h"

QString FaceCountText(const TPaperInfo& paper)
{
    if (const auto* matrix = dynamic_cast<const TMatrixPaperInfo*>(&paper))
        return QStringLiteral("%1x%2").arg(matrix->FaceCountX()).arg(matrix->FaceCountY());
    return QString::number(paper.GetFaceCount());
}

QString PaperSizeCaption(ImPrinterForm* forms, const TPaperInfo& paper)
{
    if (forms)
        return GetPaperFormCaption(*forms, paper);
    // Sizes are held in tenths of a millimetre: 1285 shows as 128.5, 1280 as 128.
    return QStringLiteral("%1 x %2mm").arg(paper.GetWidth() / 10.0).arg(paper.GetHeight() / 10.0);
}
