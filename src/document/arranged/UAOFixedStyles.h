#pragma once
// The fixed styles of the arranged image: the catalogue "Data\Arranged\Arranged.dat"
// names one label document per style, whose first face's image objects give the
// positions of the pictures.

#include "imaging/UPictureEx.h"

#include "platform/core/Object.h"

#include <cstdint>
#include <memory>
#include <vector>

// One position: Left, Top, Right, Bottom in thousandths of the face bounds, Angle in degrees.
struct TFixedPositionRec {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    int32_t Angle = 0;
    friend bool operator==(const TFixedPositionRec&, const TFixedPositionRec&) = default;
};

class TFixedPosition : public vcl::TObject {
    VCL_CLASS(TFixedPosition, vcl::TObject)

    TFixedPosition();
    ~TFixedPosition() override;

    // The catalogue section of the style.
    const QString& Name() const { return FName; }
    void SetName(const QString& value) { FName = value; }
    // Clears the positions and reads them from the label document Path (system form):
    // one per image object of its first face, in stream order; the first image object
    // with a picture gives the sample picture. A document that cannot be read raises.
    void LoadFromFile(const QString& path);
    int GetCount() const { return static_cast<int>(FPositions.size()); }
    void GetPosition(int index, TFixedPositionRec& position) const { position = FPositions.at(index); }
    void AddPosition(const TFixedPositionRec& position) { FPositions.push_back(position); }
    TPictureEx* GetSamplePicture() const { return FSamplePicture.get(); }

private:
    QString FName;
    std::unique_ptr<TPictureEx> FSamplePicture;
    std::vector<TFixedPositionRec> FPositions;
};

class TAOFixedStyles : public vcl::TObject {
    VCL_CLASS(TAOFixedStyles, vcl::TObject)

    // Loads the catalogue.
    TAOFixedStyles();
    ~TAOFixedStyles() override;

    // Clears the list and reads one style per usable catalogue section, in section
    // order. The catalogue is located as a material (the disc prompt shows while it is
    // missing); sections without "File", or whose document is missing or cannot be
    // read, are skipped.
    void Load();
    int GetCount() const { return static_cast<int>(FStyles.size()); }
    TFixedPosition* GetStyle(int index) const { return FStyles.at(index).get(); }

private:
    std::vector<std::unique_ptr<TFixedPosition>> FStyles;
};

// The catalogue's place below the program folder.
inline constexpr char16_t ArrangedCatalogueName[] = u"Data\\Arranged\\Arranged.dat";
