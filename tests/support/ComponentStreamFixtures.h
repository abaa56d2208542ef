#pragma once
// Classes for the component stream tests: one of every property kind, an embedded
// object with an embedded object of its own, a collection, a string list, custom
// value and binary properties, children with and without a child-owner hook, a
// root with published methods and fields, and the paper database's update record.

#include "platform/core/ClassRegistry.h"
#include "platform/core/Collection.h"
#include "platform/core/Component.h"
#include "platform/core/Events.h"
#include "platform/core/Exceptions.h"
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
inline QByteArray BytesOf(TMemoryStream& stream)
{
    return QByteArray(stream.Memory(), static_cast<qsizetype>(stream.Size()));
}

inline std::unique_ptr<TMemoryStream> StreamOf(const QByteArray& bytes)
{
    auto stream = std::make_unique<TMemoryStream>();
    stream->WriteBuffer(bytes.constData(), static_cast<int32_t>(bytes.size()));
    stream->SetPosition(0);
    return stream;
}

// Bytes as spaced hexadecimal, for readable failures.
inline std::string Hex(const QByteArray& bytes)
{
    return bytes.toHex(' ').toStdString();
}

// A short string: its length byte and its bytes.
inline QByteArray Short(const QByteArray& text)
{
    return char(text.size()) + text;
}

// A component record without children.
inline QByteArray Record(const QByteArray& className, const QByteArray& name, const QByteArray& properties,
                         const QByteArray& children = QByteArray())
{
    return Short(className) + Short(name) + properties + '\0' + children + '\0';
}

// The order in which components ran Loaded, by name.
inline QStringList& LoadedLog()
{
    static QStringList log;
    return log;
}

enum class TMark { mkNone, mkTick, nil, Null };
inline const TEnumInfo& MarkTypeInfo()
{
    static const TEnumInfo info{QStringLiteral("TMark"),
                                {QStringLiteral("mkNone"), QStringLiteral("mkTick"), QStringLiteral("nil"),
                                 QStringLiteral("Null")}};
    return info;
}
using TMarks = TSet<TMark>;

class TInner : public TPersistent {
    VCL_CLASS(TInner, TPersistent)
    int Depth() const { return FDepth; }
    void SetDepth(int v) { FDepth = v; }

private:
    int FDepth = 0;
};

inline const TClassInfo& TInner::StaticClassInfo()
{
    static const TClassInfo info(std::in_place_type<TInner>, QStringLiteral("TInner"), [](auto& p) {
        p.Integer(QStringLiteral("Depth"), &TInner::Depth, &TInner::SetDepth).Default(0);
    });
    return info;
}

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

inline const TClassInfo& TFrame::StaticClassInfo()
{
    static const TClassInfo info(std::in_place_type<TFrame>, QStringLiteral("TFrame"), [](auto& p) {
        p.Integer(QStringLiteral("Width"), &TFrame::Width, &TFrame::SetWidth).Default(1);
        p.template Object<TInner>(QStringLiteral("Inner"), &TFrame::Inner, &TFrame::SetInner);
    });
    return info;
}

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

inline const TClassInfo& TSampleItem::StaticClassInfo()
{
    static const TClassInfo info(std::in_place_type<TSampleItem>, QStringLiteral("TSampleItem"), [](auto& p) {
        p.String(QStringLiteral("Title"), &TSampleItem::Title, &TSampleItem::SetTitle);
        p.Integer(QStringLiteral("Size"), &TSampleItem::Size, &TSampleItem::SetSize).Default(0);
        p.template Object<TFrame>(QStringLiteral("Frame"), &TSampleItem::Frame, &TSampleItem::SetFrame);
        p.template Component<TComponent>(QStringLiteral("Link"), &TSampleItem::Link, &TSampleItem::SetLink);
    });
    return info;
}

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

    void DefineProperties(TFiler& filer) override
    {
        TComponent::DefineProperties(filer);
        filer.DefineProperty(
            QStringLiteral("Extra"), [this](TReader& r) { Extra = r.ReadString(); },
            [this](TWriter& w) { w.WriteString(Extra); }, !Extra.isEmpty());
        filer.DefineBinaryProperty(
            QStringLiteral("Blob"),
            [this](TStream& s) {
                Blob.resize(static_cast<qsizetype>(s.Size()));
                s.ReadBuffer(Blob.data(), static_cast<int32_t>(Blob.size()));
            },
            [this](TStream& s) { s.WriteBuffer(Blob.constData(), static_cast<int32_t>(Blob.size())); },
            !Blob.isEmpty());
        // An old property: read, never written.
        filer.DefineProperty(QStringLiteral("OldCount"), [this](TReader& r) { FCount = r.ReadInteger(); }, nullptr,
                             false);
    }

    // Hands out the owned samples, in order.
    void GetChildren(const TGetChildProc& proc, TComponent*) override
    {
        for (int i = 0; i < ComponentCount(); ++i)
            if (Components(i)->InheritsFrom(TSample::StaticClassInfo()))
                proc(Components(i));
    }

    void Loaded() override
    {
        TComponent::Loaded();
        LoadedLog() << Name();
        BuddyAtLoaded = FBuddy != nullptr;
        if (!Name().isEmpty() && Name() == FailingLoaded)
            throw EInvalidOperation(QStringLiteral("Loaded failed"));
    }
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

inline const TClassInfo& TSample::StaticClassInfo()
{
    static const TClassInfo info(std::in_place_type<TSample>, QStringLiteral("TSample"), [](auto& p) {
        p.Integer(QStringLiteral("Count"), &TSample::Count, &TSample::SetCount).Default(0);
        p.Integer(QStringLiteral("Color"), &TSample::Color, &TSample::SetColor, &ColorIdents()).Default(clBlack);
        p.Int64(QStringLiteral("Big"), &TSample::Big, &TSample::SetBig).Default(0);
        p.Char(QStringLiteral("Letter"), &TSample::Letter, &TSample::SetLetter).Default(0);
        p.Enumeration(QStringLiteral("Mark"), MarkTypeInfo(), &TSample::Mark, &TSample::SetMark).Default(0);
        p.Set(QStringLiteral("Marks"), MarkTypeInfo(), &TSample::Marks, &TSample::SetMarks).Default(0);
        p.Float(QStringLiteral("Ratio"), &TSample::Ratio, &TSample::SetRatio);
        p.DateTime(QStringLiteral("Stamp"), &TSample::Stamp, &TSample::SetStamp);
        p.String(QStringLiteral("Caption"), &TSample::Caption, &TSample::SetCaption);
        p.Boolean(QStringLiteral("Visible"), &TSample::Visible, &TSample::SetVisible).Default(true);
        p.template Object<TFrame>(QStringLiteral("Frame"), &TSample::Frame, &TSample::SetFrame);
        p.template Object<TStringList>(QStringLiteral("Lines"), &TSample::Lines, &TSample::SetLines);
        p.template Component<TComponent>(QStringLiteral("Buddy"), &TSample::Buddy, &TSample::SetBuddy);
        p.Event(QStringLiteral("OnChange"), &TSample::OnChange);
        p.Integer(QStringLiteral("Secret"), &TSample::Secret, nullptr).Default(0);
        p.Integer(QStringLiteral("Hidden"), &TSample::Hidden, &TSample::SetHidden).Default(0).Stored(false);
        p.template Object<TCollection>(QStringLiteral("Items"), &TSample::Items, &TSample::SetItems);
        p.Boolean(QStringLiteral("Enabled"), &TSample::Enabled, &TSample::SetEnabled);
    });
    return info;
}

// A sample whose children it owns itself.
class TGroupSample : public TSample {
    VCL_CLASS(TGroupSample, TSample)
    using TSample::TSample;
    TComponent* GetChildOwner() override { return this; }
};

inline const TClassInfo& TGroupSample::StaticClassInfo()
{
    static const TClassInfo info(std::in_place_type<TGroupSample>, QStringLiteral("TGroupSample"), [](auto&) {});
    return info;
}

// A class known only as the class of a published field of the root; never registered.
class TFieldOnly : public TSample {
    VCL_CLASS(TFieldOnly, TSample)
    using TSample::TSample;
};

inline const TClassInfo& TFieldOnly::StaticClassInfo()
{
    static const TClassInfo info(std::in_place_type<TFieldOnly>, QStringLiteral("TFieldOnly"), [](auto&) {});
    return info;
}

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

inline const TClassInfo& TSampleRoot::StaticClassInfo()
{
    static const TClassInfo info(std::in_place_type<TSampleRoot>, QStringLiteral("TSampleRoot"), [](auto& p) {
        p.template Field<TSample>(QStringLiteral("First"), &TSampleRoot::First);
        p.template Field<TFieldOnly>(QStringLiteral("Special"), &TSampleRoot::Special);
    });
    return info;
}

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

inline const TClassInfo& TPaperUpdate::StaticClassInfo()
{
    static const TClassInfo info(std::in_place_type<TPaperUpdate>, QStringLiteral("TPaperUpdate"), [](auto& p) {
        p.Integer(QStringLiteral("PPRNo"), &TPaperUpdate::PPRNo, &TPaperUpdate::SetPPRNo).NoDefault();
        p.DateTime(QStringLiteral("LastUpdate"), &TPaperUpdate::LastUpdate, &TPaperUpdate::SetLastUpdate);
    });
    return info;
}

inline void RegisterStreamTestClasses()
{
    RegisterClasses({&TSample::StaticClassInfo(), &TGroupSample::StaticClassInfo(), &TSampleRoot::StaticClassInfo(),
                     &TPaperUpdate::StaticClassInfo()});
}

// Main (TSampleRoot) owns First, G and Special; G owns X. Every property kind has a
// value off its default; references point forwards, backwards, at the root and
// through G; First's OnChange is the root's published method.
inline std::unique_ptr<TSampleRoot> BuildTree()
{
    auto root = std::make_unique<TSampleRoot>(nullptr);
    root->SetName(QStringLiteral("Main"));
    auto* first = new TSample(root.get());
    first->SetName(QStringLiteral("First"));
    auto* group = new TGroupSample(root.get());
    group->SetName(QStringLiteral("G"));
    auto* x = new TSample(group);
    x->SetName(QStringLiteral("X"));
    auto* special = new TFieldOnly(root.get());
    special->SetName(QStringLiteral("Special"));

    root->SetTag(-9);
    root->SetCount(100000);
    root->SetColor(clWhite);
    root->SetBig(-(int64_t(1) << 50));
    root->SetLetter(char(0xB1));
    root->SetMark(TMark::Null);
    root->SetMarks({TMark::mkTick, TMark::nil});
    root->SetRatio(-1.25e-300);
    root->SetStamp(45000.75);
    root->SetCaption(QString(300, u'字'));
    root->SetVisible(false);
    root->SetEnabled(true);
    root->Frame()->SetWidth(-1);
    root->Frame()->Inner()->SetDepth(4);
    root->Lines()->SetText(QStringLiteral("一\r\n\r\nthree\r\n"));
    root->Extra = QStringLiteral("追加");
    root->Blob = QByteArray::fromHex("00FF10");
    root->SetBuddy(x);
    TSampleItem* item = root->AddItem(QStringLiteral("項目"));
    item->SetSize(3);
    item->Frame()->SetWidth(8);
    item->SetLink(first);
    root->AddItem(QString());

    first->SetBuddy(group);
    first->OnChange = BindMethod(root.get(), &TSampleRoot::HandleChange);
    x->SetBuddy(root.get());
    x->SetCaption(QStringLiteral("x"));
    return root;
}

// The bytes of Root written as a bare component stream.
inline QByteArray Written(TComponent& root)
{
    TMemoryStream stream;
    TWriter writer(stream);
    writer.WriteRootComponent(root);
    return BytesOf(stream);
}

} // namespace streamtest
