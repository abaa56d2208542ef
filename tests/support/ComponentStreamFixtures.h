#pragma once
// Classes for the component stream tests: one of every property kind, an embedded
// object with an embedded object of its own, a collection, a string list, custom
// value and binary properties, children with and without a child-owner hook, a
// root with published methods and fields, and the paper database's update record.

#include "platform/core/ClassRegistry.h"
#include "platform/core/Collection.h"
#include "platform/core/Component.h"
#include "platform/core/Events.h"
#include "platform/core/MemoryStream.h"
#include "platform/core/PublishedMethods.h"
#include "platform/core/Reader.h"
#include "platform/core/Set.h"
#include "platform/core/StringList.h"
#include "platform/core/Writer.h"
#include "platform/graphics/Color.h"

#include <QByteArray>
#include <QStringList>

#include <memory>
#include <string>

namespace streamtest {

using namespace vcl;

// The bytes written so far, and a stream positioned at their start for reading.
QByteArray BytesOf(TMemoryStream& stream);
std::unique_ptr<TMemoryStream> StreamOf(const QByteArray& bytes);

// Bytes as spaced hexadecimal, for readable failures.
std::string Hex(const QByteArray& bytes);

// A short string: its length byte and its bytes.
QByteArray Short(const QByteArray& text);

// A component record without children.
QByteArray Record(const QByteArray& className, const QByteArray& name, const QByteArray& properties,
                  const QByteArray& children = QByteArray());

// The order in which components ran Loaded, by name.
QStringList& LoadedLog();

enum class TMark { mkNone, mkTick, nil, Null };
const TEnumInfo& MarkTypeInfo();
using TMarks = TSet<TMark>;

class TInner : public TPersistent {
    VCL_CLASS(TInner, TPersistent)
    int Depth() const { return FDepth; }
    void SetDepth(int v) { FDepth = v; }

private:
    int FDepth = 0;
};

class TFrame : public TPersistent {
    VCL_CLASS(TFrame, TPersistent)
    int Width() const { return FWidth; }
    void SetWidth(int v) { FWidth = v; }
    TInner* Inner() const { return FInner.get(); }
    void SetInner(TInner* v) { FInner->SetDepth(v->Depth()); }

private:
    int FWidth = 1;
    std::unique_ptr<TInner> FInner = std::make_unique<TInner>();
};

class TSampleItem : public TCollectionItem {
    VCL_CLASS(TSampleItem, TCollectionItem)
    using TCollectionItem::TCollectionItem;
    QString Title() const { return FTitle; }
    void SetTitle(const QString& v) { FTitle = v; }
    int Size() const { return FSize; }
    void SetSize(int v) { FSize = v; }
    TFrame* Frame() const { return FFrame.get(); }
    void SetFrame(TFrame* v) { FFrame->SetWidth(v->Width()); }
    TComponent* Link() const { return FLink; }
    void SetLink(TComponent* v) { FLink = v; }

private:
    QString FTitle;
    int FSize = 0;
    std::unique_ptr<TFrame> FFrame = std::make_unique<TFrame>();
    TComponent* FLink = nullptr;
};

class TSample : public TComponent {
    VCL_CLASS(TSample, TComponent)
    explicit TSample(TComponent* owner) : TComponent(owner) { ++Alive; }
    ~TSample() override { --Alive; }
    static inline int Alive = 0;

    int Count() const { return FCount; }
    void SetCount(int v) { FCount = v; }
    TColor Color() const { return FColor; }
    void SetColor(TColor v) { FColor = v; }
    int64_t Big() const { return FBig; }
    void SetBig(int64_t v) { FBig = v; }
    char Letter() const { return FLetter; }
    void SetLetter(char v) { FLetter = v; }
    TMark Mark() const { return FMark; }
    void SetMark(TMark v) { FMark = v; }
    TMarks Marks() const { return FMarks; }
    void SetMarks(TMarks v) { FMarks = v; }
    double Ratio() const { return FRatio; }
    void SetRatio(double v) { FRatio = v; }
    double Stamp() const { return FStamp; }
    void SetStamp(double v) { FStamp = v; }
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& v) { FCaption = v; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool v) { FVisible = v; }
    TFrame* Frame() const { return FFrame.get(); }
    void SetFrame(TFrame* v) { FFrame->SetWidth(v->Width()); }
    TCollection* Items() const { return FItems.get(); }
    void SetItems(TCollection* v) { FItems->Assign(v); }
    TStringList* Lines() const { return FLines.get(); }
    void SetLines(TStringList* v) { FLines->Assign(v); }
    TComponent* Buddy() const { return FBuddy; }
    void SetBuddy(TComponent* v) { FBuddy = v; }
    int Secret() const { return 7; }
    int Hidden() const { return FHidden; }
    void SetHidden(int v) { FHidden = v; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool v) { FEnabled = v; }
    TNotifyEvent OnChange;

    QString Extra;
    QByteArray Blob;
    // Whether Buddy was already set when Loaded ran.
    bool BuddyAtLoaded = false;
    // The parent component a read gave it.
    TComponent* Parent = nullptr;
    void SetParentComponent(TComponent* parent) override { Parent = parent; }

    TSampleItem* Item(int i) const { return static_cast<TSampleItem*>(FItems->Items(i)); }
    TSampleItem* AddItem(const QString& title)
    {
        auto* item = static_cast<TSampleItem*>(FItems->Add());
        item->SetTitle(title);
        return item;
    }

    void DefineProperties(TFiler& filer) override;
    // Hands out the owned samples, in order.
    void GetChildren(const TGetChildProc& proc, TComponent*) override;
    void Loaded() override;
    // The name of the sample whose Loaded fails.
    static inline QString FailingLoaded;

private:
    int FCount = 0;
    TColor FColor = clBlack;
    int64_t FBig = 0;
    char FLetter = 0;
    TMark FMark = TMark::mkNone;
    TMarks FMarks;
    double FRatio = 0;
    double FStamp = 0;
    QString FCaption;
    bool FVisible = true;
    std::unique_ptr<TFrame> FFrame = std::make_unique<TFrame>();
    std::unique_ptr<TCollection> FItems = std::make_unique<TCollection>(TSampleItem::StaticClassInfo(), this);
    std::unique_ptr<TStringList> FLines = std::make_unique<TStringList>();
    TComponent* FBuddy = nullptr;
    int FHidden = 0;
    bool FEnabled = false;
};

// A sample whose children it owns itself.
class TGroupSample : public TSample {
    VCL_CLASS(TGroupSample, TSample)
    using TSample::TSample;
    TComponent* GetChildOwner() override { return this; }
};

// A class known only as the class of a published field of the root; never registered.
class TFieldOnly : public TSample {
    VCL_CLASS(TFieldOnly, TSample)
    using TSample::TSample;
};

// A root with published methods and published fields.
class TSampleRoot : public TSample, public TPublishedMethods {
    VCL_CLASS(TSampleRoot, TSample)
    explicit TSampleRoot(TComponent* owner) : TSample(owner)
    {
        PublishMethod(QStringLiteral("HandleChange"), this, &TSampleRoot::HandleChange);
        PublishMethod(QStringLiteral("HandleCount"), this, &TSampleRoot::HandleCount);
    }
    void HandleChange(TObject* sender) { Changes << static_cast<TComponent*>(sender)->Name(); }
    int HandleCount(int n) { return n + 1; }

    QStringList Changes;
    TSample* First = nullptr;
    TFieldOnly* Special = nullptr;
};

// The paper database's update record.
class TPaperUpdate : public TComponent {
    VCL_CLASS(TPaperUpdate, TComponent)
    using TComponent::TComponent;
    int PPRNo() const { return FPPRNo; }
    void SetPPRNo(int v) { FPPRNo = v; }
    double LastUpdate() const { return FLastUpdate; }
    void SetLastUpdate(double v) { FLastUpdate = v; }

private:
    int FPPRNo = 0;
    double FLastUpdate = 0;
};

// Registers the samples, the root and the update record by their stored names.
void RegisterStreamTestClasses();

// Main (TSampleRoot) owns First, G and Special; G owns X. Every property kind has a
// value off its default; references point forwards, backwards, at the root and
// through G; First's OnChange is the root's published method.
std::unique_ptr<TSampleRoot> BuildTree();

// The bytes of Root written as a bare component stream.
QByteArray Written(TComponent& root);

} // namespace streamtest
