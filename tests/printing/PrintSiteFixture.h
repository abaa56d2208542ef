#pragma once
// The print site's tests: a small free paper built in code (a card and a disc), a document on
// it, fake printers at 600 dpi (one with margins), and the printed page read back through
// pdftoppm at the printer's resolution, cropped to the paper.

#include "document/creator/ULOCreator.h"
#include "document/draw/UDOList.h"
#include "document/label/ULabelData.h"
#include "document/objects/ULOBackImage.h"
#include "document/objects/ULORect.h"
#include "document/papers/UPaperInfo.h"
#include "document/text/USimpleText.h"
#include "document/text/UTextUtil.h"
#include "imaging/UCanvas.h"
#include "imaging/USafetyBitmap.h"

#include "printing/UPrintSite.h"

#include "support/ApplicationFixture.h"
#include "support/FakePrinterBackEnd.h"
#include "support/PdfFiles.h"

#include "foundation/UAppFrame.h"
#include "foundation/UPhasedProgress.h"

#include "platform/printing/Printer.h"
#include "platform/registry/Registry.h"

#include <QImage>

#include <memory>

inline constexpr int Dpi = 600;

// Device pixels of 0.1 mm units at 600 dpi.
inline int Px(int units)
{
    return (units * Dpi + 127) / 254;
}

class PrintSiteFixture : public ApplicationFixture {
protected:
    // The paper, 120 x 80 mm: a card of 30 x 20 mm and a disc of 45 mm with a hole of 15 mm.
    static constexpr vcl::TRect Card{200, 200, 500, 400};
    static constexpr vcl::TRect Disc{600, 150, 1050, 600};
    static constexpr int Hole = 150;

    void SetUp() override
    {
        ApplicationFixture::SetUp();
        InitializeSafetyBitmap();
        InstallCanvasHooks();
        InitializeTextUtil();
        InitializeSimpleText();
        RegisterPaperClasses();
        RegisterLayoutObjectClasses();
        RegisterLabelDataClasses();
        vcl::TRegistry().DeleteKey(QStringLiteral("\\Software\\PrintSiteTest"));
        Frame = std::make_unique<TAppFrame>(nullptr);
        Frame->Macro()->SetValues(QStringLiteral("SysRegistryKey"), QStringLiteral("Software\\PrintSiteTest"));
        Frame->Loaded();
        TFakePrinter margins = GenericFakePrinter(QStringLiteral("Margins"));
        margins.Model.Margins = QMargins(100, 50, 100, 50);
        Fake->Printers_.push_back(GenericFakePrinter(QStringLiteral("Generic")));
        Fake->Printers_.push_back(margins);
        Fake->Default = QStringLiteral("Generic");
        Document = std::make_unique<TLabelData>(nullptr);
        Document->SetPaperInfo(Paper().get());
        Document->SetSeparatelyDesign(true);
    }
    void TearDown() override
    {
        Document.reset();
        Frame.reset();
        vcl::SetPrinter(nullptr);
        FinalizeSimpleText();
        FinalizeTextUtil();
        FinalizeSafetyBitmap();
        ApplicationFixture::TearDown();
    }

    static std::unique_ptr<TFreePaperInfo> Paper(int faceMargin = 0)
    {
        auto paper = std::make_unique<TFreePaperInfo>(nullptr);
        paper->SetPaperName(QStringLiteral("試験用紙"));
        paper->SetWidth(1200);
        paper->SetHeight(800);
        for (const vcl::TRect& r : {Card, Disc}) {
            TFaceItem* face = paper->Faces()->Add();
            face->SetLeft(r.Left + faceMargin);
            face->SetTop(r.Top + faceMargin);
            face->SetWidth(r.Right - r.Left - 2 * faceMargin);
            face->SetHeight(r.Bottom - r.Top - 2 * faceMargin);
            face->SetFaceMargin(faceMargin);
        }
        paper->Faces()->GetItem(1)->SetFaceShape(TFaceShape::fsDoughnut);
        paper->Faces()->GetItem(1)->SetCutCenter(Hole);
        return paper;
    }

    static std::unique_ptr<TLORect> FilledBox(const vcl::TRect& r, vcl::TColor color = vcl::clBlack)
    {
        auto box = std::make_unique<TLORect>(nullptr);
        box->SetLogRect(r);
        box->FillColor()->SetColor(color);
        box->FrameColor()->SetColor(color);
        box->SetFillInside(true);
        return box;
    }

    // Face N with a black background (which takes the printed face's shape and size).
    void FillFace(int n)
    {
        const vcl::TRect r = n == 0 ? Card : Disc;
        TDOList list;
        auto* back = new TLOBackImage(nullptr);
        back->SetLogRect({0, 0, r.Right - r.Left, r.Bottom - r.Top});
        back->FillColor()->SetColor(vcl::clBlack);
        list.Add(back);
        Document->WriteFace(n, list);
        list.FreeObjects();
    }

    // Prints the document on the current printer as the TPrintSpec says; the job's PDF.
    QString Print(const TPrintSpec& printSpec)
    {
        TSTDPhasedProgress progress(nullptr);
        TPrintSite site(*Document, printSpec, progress, nullptr);
        site.Print();
        return Fake->Jobs.empty() ? QString() : Fake->Jobs.back().File;
    }

    QString PrintAll()
    {
        TPrintSpec printSpec;
        printSpec.AllFaces = true;
        return Print(printSpec);
    }

    // The paper's area of the page at 600 dpi.
    static QImage PaperImage(const QString& pdf, int page = 1)
    {
        return RenderPdfArea(pdf, Dpi, QRect(0, 0, Px(1200), Px(800)), page);
    }

    std::unique_ptr<TAppFrame> Frame;
    TFakePrinters Fake;
    std::unique_ptr<TLabelData> Document;
};
