/*
 * Builds the fixed table of template purposes, with papers measured in tenths of a millimetre.
 * Disc and Rect make a paper that its single face fills completely. The table is built at the
 * first call and shared afterwards, so a change to one of its papers would show in each later use.
 */
#include "app/tools/materials/TemplatePapers.h"

namespace {

std::shared_ptr<TPaperInfo> Disc(const QString& purpose, int diameter, int hole)
{
    auto paper = std::make_shared<TFreePaperInfo>(nullptr);
    paper->SetPaperName(purpose);
    paper->SetWidth(diameter);
    paper->SetHeight(diameter);
    TFaceItem* face = paper->Faces()->Add();
    face->SetFaceShape(TFaceShape::fsDoughnut);
    face->SetWidth(diameter);
    face->SetHeight(diameter);
    face->SetCutCenter(hole);
    face->SetFacePurpose(purpose);
    return paper;
}

// A matrix of one by one, which makes the face as large as the paper.
std::shared_ptr<TPaperInfo> Rect(const QString& purpose, int width, int height)
{
    auto paper = std::make_shared<TMatrixPaperInfo>(nullptr);
    paper->SetPaperName(purpose);
    paper->SetWidth(width);
    paper->SetHeight(height);
    paper->SetFaceWidth(width);
    paper->SetFaceHeight(height);
    paper->SetFaceCountX(1);
    paper->SetFaceCountY(1);
    paper->SetFaceShape(TFaceShape::fsRect);
    paper->SetFacePurpose(purpose);
    return paper;
}

} // namespace

const std::vector<TTemplatePurpose>& TemplatePurposes()
{
    // The order of a purpose's papers is the order of the sheets in its template files.
    static const std::vector<TTemplatePurpose> purposes{
        {QStringLiteral("CD"), QStringLiteral("disc"), {Disc(QStringLiteral("CD"), 1170, 410)}},
        {QStringLiteral("CDCover"), QStringLiteral("rect"),
         {Rect(QStringLiteral("CDCover"), 1200, 1200), Rect(QStringLiteral("CDCover"), 1830, 2700)}},
        {QStringLiteral("CDCaseTray"), QStringLiteral("rect"),
         {Rect(QStringLiteral("CDCaseTray"), 1500, 1180), Rect(QStringLiteral("CDCaseTray"), 1215, 1175)}},
    };
    return purposes;
}
