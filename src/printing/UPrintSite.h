#pragma once
// Printing a sheet. TPrintSpec says what to print; TPrintSite prints the chosen faces of the
// document's current sheet on the application printer, one page per copy: each face is rebuilt
// from the document on the (hidden) site and drawn through a band page (UPrintSitePages.h),
// then the face outlines and cut lines are drawn over it. Geometry is in 0.1 mm (254 units per
// inch); device values are printer pixels.
//
// An abort from the printing window stops the drawing at the next object and ends the job
// without handing anything to the printer; an exception aborts the job too (a half-drawn sheet
// is never printed) and passes on.

#include "document/draw/UDrawSite.h"

#include <cstdint>
#include <vector>

namespace vcl {
class TStrings;
}
class TDOList;
class TFaceInfo;
class TLabelData;
class TPaperInfo;
class TPhasedProgressBase;

class TPrintSpec : public vcl::TObject {
    VCL_CLASS(TPrintSpec, vcl::TObject)

    // True with AllFaces, else when FaceFlags holds a non-zero entry for the face.
    bool IsFaceChosen(int faceNo) const;
    // Grows FaceFlags to FaceNo + 1 entries (new ones 0) when shorter, then stores the flag.
    void SetFaceChosen(int faceNo, bool chosen);

    int32_t Copies = 1; // pages printed
    std::vector<uint8_t> FaceFlags;
    bool PrintFrame = false;
    bool PrintCutLine = false;
    bool PrintPaperImage = false;
    vcl::TPoint Offset; // shift of the whole page, 0.1 mm
    bool AllFaces = false;
    long double ToneFactor = 0; // 0: no tone mapping
    int32_t InnerOffset = 0;    // growth of the centre hole, 0.1 mm
    int32_t OuterOffset = 0;    // growth of the printed face, 0.1 mm
};

class TPrintSite : public TDrawSite {
    VCL_CLASS(TPrintSite, TDrawSite)

    // Refers to all three; the site is the size of the current sheet's paper, without border.
    TPrintSite(TLabelData& document, const TPrintSpec& printSpec, TPhasedProgressBase& progress, vcl::TComponent* owner);

    // Prints the current sheet as the TPrintSpec says. The caller sets the printer's title first.
    void Print();

    // The paper's face shape with the margin rectangle grown by OuterOffset and the hole by
    // InnerOffset.
    void GetPrintFaceInfo(int faceNo, TFaceInfo& info) const;
    vcl::TRect GetPrintFaceRect(int faceNo) const;

protected:
    // Steps the progress and lets the application handle what waits.
    void DoDrawToProgress(int index) override;
    // Paints only while the printer prints: after an abort the other objects are passed over.
    void DrawObjectTo(TDrawObject* obj) override;

private:
    void PrintFaces(const vcl::TPoint& deviceOffset);
    void PrintFace(int faceNo, const vcl::TPoint& deviceOffset);
    void ClipToPrintFace(const TFaceInfo& face, const vcl::TPoint& deviceOffset);
    void PrintFramesAndCutLines(const vcl::TPoint& deviceOffset);
    vcl::TPoint GetPrintDeviceOffset() const;
    bool FaceHasPaperImages(int faceNo) const;

    // ---- the face's objects (UPrintSiteFaces.cpp) ----
    // Frees the site's objects and puts face FaceNo's own objects and, when asked, its paper
    // pictures on it, placed on the sheet.
    void LoadPrintFace(int faceNo);
    void FitObjectsToPrintFace(const TDOList& list, int faceNo) const;
    void TurnPaperImagesForLandscape(const TDOList& list, int faceNo) const;
    void ClearObjects();

    TLabelData& FDocument;
    const TPrintSpec& FPrintSpec;
    TPhasedProgressBase& FProgress;
};

// The setting "Banding" (default 1): 0 draws straight on the printer, 1 in bands of 254 dpi,
// anything else in bands of the printer's resolution.
bool IsBandingEnabled();
// 254 for "Banding" 1, else the printer canvas's resolution.
int GetBandDPI(vcl::TCanvas& printerCanvas);

// Whether the paper's group is a direct-print (disc) group of the paper database in
// PrintingServices(): its value in the database's "GenreInfo" list begins with
// "ダイレクトプリント". The list is read again whenever the database or its update pattern
// number changes. False without a database.
bool IsDirectPrintPaper(const TPaperInfo& paper);
// Appends the installed printers' names in the system's order.
void GetPrinterNames(vcl::TStrings& names);
