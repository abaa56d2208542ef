#pragma once
// What a paper carries besides its geometry, kept apart from the paper record and
// looked up by paper name: the maker, search purpose and corner rounding
// (TExPaperInfo), and the images already printed on the sheet, one object list per
// face (TImagePaperInfo).

#include "document/draw/UDOList.h"

#include "platform/core/Component.h"

#include <memory>
#include <vector>

class TDocStorage;

class TExtraPaperInfo : public vcl::TComponent {
    VCL_CLASS(TExtraPaperInfo, vcl::TComponent)

    explicit TExtraPaperInfo(vcl::TComponent* owner);

    // Takes PaperName.
    void Assign(const vcl::TPersistent* source) override;

    // The paper the information belongs to.
    const QString& PaperName() const { return FPaperName; }
    void SetPaperName(const QString& value) { FPaperName = value; }

    // True when nothing worth storing is held.
    virtual bool IsEmpty() const = 0;
    // Both written as bare component streams give the same bytes (false for null).
    virtual bool SameAs(const TExtraPaperInfo* other) const;

private:
    QString FPaperName;
};

// A new object of Info's class without owner, assigned from Info.
std::unique_ptr<TExtraPaperInfo> CloneExtraPaperInfo(const TExtraPaperInfo& info);

class TExPaperInfo : public TExtraPaperInfo {
    VCL_CLASS(TExPaperInfo, TExtraPaperInfo)

    using TExtraPaperInfo::TExtraPaperInfo;

    // The three values and PaperName.
    void Assign(const vcl::TPersistent* source) override;
    // Purpose and Company empty and RoundSize 0.
    bool IsEmpty() const override;
    // Empties the three values (PaperName stays).
    void Clear();

    // The purpose text searches find the paper by, and its maker.
    const QString& Purpose() const { return FPurpose; }
    void SetPurpose(const QString& value) { FPurpose = value; }
    const QString& Company() const { return FCompany; }
    void SetCompany(const QString& value) { FCompany = value; }
    int32_t RoundSize() const { return FRoundSize; }
    void SetRoundSize(int32_t value) { FRoundSize = value; }

private:
    QString FPurpose;
    QString FCompany;
    int32_t FRoundSize = 0;
};

// The printed-paper images: per face a list of draw objects that the record owns.
class TImagePaperInfo : public TExtraPaperInfo {
    VCL_CLASS(TImagePaperInfo, TExtraPaperInfo)

    explicit TImagePaperInfo(vcl::TComponent* owner);
    ~TImagePaperInfo() override;

    // PaperName, SeparatelyDesign, LabelCount and copies of all face lists.
    void Assign(const vcl::TPersistent* source) override;
    // No face list holds an object.
    bool IsEmpty() const override;
    // The inherited comparison, the same number of face lists and the same object-list
    // streams of all faces.
    bool SameAs(const TExtraPaperInfo* other) const override;

    // The images differ per face, and the number of faces they were made for.
    bool SeparatelyDesign() const { return FSeparatelyDesign; }
    void SetSeparatelyDesign(bool value) { FSeparatelyDesign = value; }
    int32_t LabelCount() const { return FLabelCount; }
    void SetLabelCount(int32_t value) { FLabelCount = value; }

    int FaceListCount() const { return static_cast<int>(FFaceImages.size()); }
    // Frees the objects of every face list and the lists.
    void ClearImages();
    // ClearImages, SeparatelyDesign false, LabelCount 0.
    void Clear();
    // Frees List's objects; then, when face N has a list, appends that list's objects
    // themselves (the record still owns them).
    void GetFaceImages(int n, TDOList& list) const;
    // Frees List's objects; then, when face N has a list, fills List with copies.
    void CopyFaceImages(int n, TDOList& list) const;
    // Adds empty lists up to face N, frees face N's objects and takes over List's
    // objects (List is left empty).
    void SetFaceImages(int n, TDOList& list);

    // Destroys every stream of Storage but "ImageInfo", then writes face list k as the
    // object-list stream "$%.8x" of k + 1.
    void SaveImages(TDocStorage& storage) const;
    // Replaces the face lists by those of Storage's streams other than "ImageInfo",
    // in the order of their names.
    void LoadImages(TDocStorage& storage);

private:
    // Every face list's object-list stream, one after the other.
    QByteArray ImageBytes() const;

    bool FSeparatelyDesign = true;
    int32_t FLabelCount = 0;
    std::vector<std::unique_ptr<TDOList>> FFaceImages;
};

// The name of the stream or storage that holds element Number ("$" and eight upper-case
// hexadecimal digits), and the number such a name holds (0 for another name).
QString PaperElementName(uint32_t number);
uint32_t PaperElementNumber(const QString& name);
