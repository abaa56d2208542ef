/*
 * Builds the sample components, their property tables and the raw bytes that the component stream
 * tests work on. BuildTree makes a filled tree, Written turns it into bytes, and StreamOf makes
 * bytes readable again, while Short and Record put together expected or hand-made records without
 * the writer. The StaticClassInfo tables tie stored property names to getters and setters, and
 * RegisterStreamTestClasses has to run before a read that looks the classes up by name. LoadedLog
 * and the static members of TSample outlive a single test, so a test that uses them has to reset
 * them.
 */
#include "support/ComponentStreamFixtures.h"

#include "platform/core/Exceptions.h"

namespace streamtest {

// Copies the whole content, so the result stays valid after the stream is gone; Written depends on
// that.
QByteArray BytesOf(TMemoryStream& stream)
{
    return QByteArray(stream.Memory(), static_cast<qsizetype>(stream.Size()));
}

std::unique_ptr<TMemoryStream> StreamOf(const QByteArray& bytes)
{
    auto stream = std::make_unique<TMemoryStream>();
    stream->WriteBuffer(bytes.constData(), static_cast<int32_t>(bytes.size()));
    // Writing leaves the position at the end, where a reader would find nothing.
    stream->SetPosition(0);
    return stream;
}

std::string Hex(const QByteArray& bytes)
{
    return bytes.toHex(' ').toStdString();
}

// The length has to fit one byte, so text may be at most 255 bytes long; 256 would wrap to 0.
// "TSample" becomes the byte 7 and its seven characters.
QByteArray Short(const QByteArray& text)
{
    return char(text.size()) + text;
}

// The first zero byte ends the property list, the second the list of children. Children are
// complete records joined end to end. Class "TSample", name "A" and nothing else give 8 + 2 + 2 =
// 12 bytes.
QByteArray Record(const QByteArray& className, const QByteArray& name, const QByteArray& properties,
                  const QByteArray& children)
{
    return Short(className) + Short(name) + properties + '\0' + children + '\0';
}

// One list for the whole program: it keeps growing until a caller clears it through the reference.
QStringList& LoadedLog()
{
    static QStringList log;
    return log;
}

// The names stand in the order of the TMark enumerators and have to be changed together with them.
const TEnumInfo& MarkTypeInfo()
{
    static const TEnumInfo info{QStringLiteral("TMark"),
                                {QStringLiteral("mkNone"), QStringLiteral("mkTick"), QStringLiteral("nil"),
                                 QStringLiteral("Null")}};
    return info;
}

// The default given here equals the initial value of FDepth. The two must agree, since a property
// left out of the stream keeps what the constructor gave it. The same holds for the defaults in
// the tables below.
const TClassInfo& TInner::StaticClassInfo()
{
    static const TClassInfo info(std::in_place_type<TInner>, QStringLiteral("TInner"), [](auto& p) {
        p.Integer(QStringLiteral("Depth"), &TInner::Depth, &TInner::SetDepth).Default(0);
    });
    return info;
}

const TClassInfo& TFrame::StaticClassInfo()
{
    static const TClassInfo info(std::in_place_type<TFrame>, QStringLiteral("TFrame"), [](auto& p) {
        p.Integer(QStringLiteral("Width"), &TFrame::Width, &TFrame::SetWidth).Default(1);
        // The parameter p has a type that depends on the lambda call, so the word template is
        // needed before a member called with explicit template arguments.
        p.template Object<TInner>(QStringLiteral("Inner"), &TFrame::Inner, &TFrame::SetInner);
    });
    return info;
}

const TClassInfo& TSampleItem::StaticClassInfo()
{
    static const TClassInfo info(std::in_place_type<TSampleItem>, QStringLiteral("TSampleItem"), [](auto& p) {
        p.String(QStringLiteral("Title"), &TSampleItem::Title, &TSampleItem::SetTitle);
        p.Integer(QStringLiteral("Size"), &TSampleItem::Size, &TSampleItem::SetSize).Default(0);
        // SetFrame copies only the width into the item's own frame. The frame is never replaced,
        // and the depth of its inner object is not carried over.
        p.template Object<TFrame>(QStringLiteral("Frame"), &TSampleItem::Frame, &TSampleItem::SetFrame);
        p.template Component<TComponent>(QStringLiteral("Link"), &TSampleItem::Link, &TSampleItem::SetLink);
    });
    return info;
}

const TClassInfo& TSample::StaticClassInfo()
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
        // There is no setter, so a read cannot change it. The getter returns 7, which is off the
        // default of 0.
        p.Integer(QStringLiteral("Secret"), &TSample::Secret, nullptr).Default(0);
        // Stored(false) keeps the value out of the stream even when it differs from 0.
        p.Integer(QStringLiteral("Hidden"), &TSample::Hidden, &TSample::SetHidden).Default(0).Stored(false);
        p.template Object<TCollection>(QStringLiteral("Items"), &TSample::Items, &TSample::SetItems);
        p.Boolean(QStringLiteral("Enabled"), &TSample::Enabled, &TSample::SetEnabled);
    });
    return info;
}

// The last argument of each definition tells whether there is something to write, so an empty
// Extra or Blob leaves no entry.
void TSample::DefineProperties(TFiler& filer)
{
    TComponent::DefineProperties(filer);
    filer.DefineProperty(
        QStringLiteral("Extra"), [this](TReader& r) { Extra = r.ReadString(); },
        [this](TWriter& w) { w.WriteString(Extra); }, !Extra.isEmpty());
    filer.DefineBinaryProperty(
        QStringLiteral("Blob"),
        [this](TStream& s) {
            // The buffer must have its full size before ReadBuffer fills it; the stream's size is
            // taken as the blob's length.
            Blob.resize(static_cast<qsizetype>(s.Size()));
            s.ReadBuffer(Blob.data(), static_cast<int32_t>(Blob.size()));
        },
        [this](TStream& s) { s.WriteBuffer(Blob.constData(), static_cast<int32_t>(Blob.size())); },
        !Blob.isEmpty());
    // An old property: read, never written.
    filer.DefineProperty(QStringLiteral("OldCount"), [this](TReader& r) { FCount = r.ReadInteger(); }, nullptr,
                         false);
}

// Only owned components descending from TSample are handed out. In the tree of BuildTree the root
// yields First, G and Special, and X comes only from G, its owner.
void TSample::GetChildren(const TGetChildProc& proc, TComponent*)
{
    for (int i = 0; i < ComponentCount(); ++i)
        if (Components(i)->InheritsFrom(TSample::StaticClassInfo()))
            proc(Components(i));
}

// The name is logged before the possible throw, so a sample that fails also appears in LoadedLog.
void TSample::Loaded()
{
    TComponent::Loaded();
    LoadedLog() << Name();
    BuddyAtLoaded = FBuddy != nullptr;
    // FailingLoaded starts out empty; without the first test every unnamed sample would match it
    // and throw.
    if (!Name().isEmpty() && Name() == FailingLoaded)
        throw EInvalidOperation(QStringLiteral("Loaded failed"));
}

VCL_DEFINE_CLASS(TGroupSample, "TGroupSample")

VCL_DEFINE_CLASS(TFieldOnly, "TFieldOnly")

const TClassInfo& TSampleRoot::StaticClassInfo()
{
    // The field names equal the component names given in BuildTree, which is how a component finds
    // its field.
    static const TClassInfo info(std::in_place_type<TSampleRoot>, QStringLiteral("TSampleRoot"), [](auto& p) {
        p.template Field<TSample>(QStringLiteral("First"), &TSampleRoot::First);
        p.template Field<TFieldOnly>(QStringLiteral("Special"), &TSampleRoot::Special);
    });
    return info;
}

const TClassInfo& TPaperUpdate::StaticClassInfo()
{
    static const TClassInfo info(std::in_place_type<TPaperUpdate>, QStringLiteral("TPaperUpdate"), [](auto& p) {
        p.Integer(QStringLiteral("PPRNo"), &TPaperUpdate::PPRNo, &TPaperUpdate::SetPPRNo).NoDefault();
        p.DateTime(QStringLiteral("LastUpdate"), &TPaperUpdate::LastUpdate, &TPaperUpdate::SetLastUpdate);
    });
    return info;
}

// TFieldOnly is left out on purpose: its class can then be found only through the root's Special
// field.
void RegisterStreamTestClasses()
{
    RegisterClasses({&TSample::StaticClassInfo(), &TGroupSample::StaticClassInfo(), &TSampleRoot::StaticClassInfo(),
                     &TPaperUpdate::StaticClassInfo()});
}

// The caller owns the root, and each component made with new belongs to the owner passed to its
// constructor. The order of creation matters, as GetChildren follows it.
std::unique_ptr<TSampleRoot> BuildTree()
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
    // Minus 2 to the power of 50 does not fit 32 bits, so a narrower integer form would lose it.
    root->SetBig(-(int64_t(1) << 50));
    root->SetLetter(char(0xB1));
    root->SetMark(TMark::Null);
    root->SetMarks({TMark::mkTick, TMark::nil});
    root->SetRatio(-1.25e-300);
    // Three quarters of a day, so the stamp also carries a time, 18:00.
    root->SetStamp(45000.75);
    // With 300 characters the caption is too long for a one-byte length.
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
    // An item with every property at its initial value, next to one that is filled.
    root->AddItem(QString());

    first->SetBuddy(group);
    // The handler is one the root's constructor publishes under a name, and a stream can store
    // only that name.
    first->OnChange = BindMethod(root.get(), &TSampleRoot::HandleChange);
    x->SetBuddy(root.get());
    x->SetCaption(QStringLiteral("x"));
    return root;
}

// The writer still exists when the bytes are taken, so this relies on WriteRootComponent leaving
// nothing held back in it.
QByteArray Written(TComponent& root)
{
    TMemoryStream stream;
    TWriter writer(stream);
    writer.WriteRootComponent(root);
    return BytesOf(stream);
}

} // namespace streamtest
