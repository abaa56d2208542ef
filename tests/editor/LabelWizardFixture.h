#pragma once
// The label wizard's tests on the disc paper of two faces: a catalogue of two design genres
// and three disc templates (one with a title and two track columns), the wizard on them,
// and helpers for the faces' objects.

#include "WizardFixture.h"

#include "materials/FWizardDesign.h"

#include "document/draw/UDOList.h"
#include "document/label/ULabelData.h"

#include <memory>
#include <vector>

class TLORect;
class TLOWizardText;

TLOWizardText* WizardText(const QString& caption, const QString& text, const vcl::TRect& rect);
TLORect* Box(const vcl::TRect& rect);

// The face's objects, bottom-most first, freed with the holder.
struct TFaceObjects {
    TFaceObjects(TLabelData& document, int face) { document.ReadFace(face, List); }
    ~TFaceObjects() { List.FreeObjects(); }
    TFaceObjects(const TFaceObjects&) = delete;
    TFaceObjects& operator=(const TFaceObjects&) = delete;
    template <class T>
    T* First() const
    {
        for (TDrawObject* obj : List)
            if (auto* found = dynamic_cast<T*>(obj))
                return found;
        return nullptr;
    }
    TDOList List;
};

class LabelWizardFixture : public WizardFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // The wizard anew from its first page.
    void StartWizard();
    // Through the paper page to the design page of the disc paper; null when it does not come.
    TfrmWizardDesign* DesignPage();
    QStringList TemplateNames(const TfrmWizardDesign& page) const;
    static bool Enabled(vcl::TAction* action);
    // A picture file of Width x Height pixels.
    QString WritePicture(const QString& name, int width, int height) const;

    std::unique_ptr<TfrmWizardBase> Wizard;
};
