/*
 * Exercises the support utilities, partly through small component classes declared here. Their
 * class infos publish properties of many kinds, and the copy, clone and value replacement tests
 * work on objects of these classes: Fill gives a gadget telling values and ExpectCopied looks for
 * them on the copy. The later tests cover rounding, control codes, display, printer and module
 * queries, special folders and URL opening. Tests that change environment variables or URL
 * handlers undo the change before they end.
 */
#include "foundation/USupportUtil.h"

#include "platform/core/Component.h"
#include "platform/core/Exceptions.h"
#include "platform/core/OleError.h"
#include "platform/core/Set.h"

#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QUrl>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>

using vcl::TComponent;
using vcl::TPersistent;

namespace {

// Built on the first call and alive until the program ends, so the address taken with
// &ColorIdents() stays valid. The map names just two colours; 0x00FF00 and 0x123456 in the tests
// are colours without a name.
const vcl::TIdentMap& ColorIdents()
{
    static const vcl::TIdentMap map(QStringLiteral("TColor"),
                                    {{0x000000, QStringLiteral("clBlack")}, {0x0000FF, QStringLiteral("clRed")}});
    return map;
}

// Color and Cursor are both int32_t. Besides name and accessors, this map is what sets their
// registrations apart, and colour replacement has to pass over a cursor that holds the same
// number.
const vcl::TIdentMap& CursorIdents()
{
    static const vcl::TIdentMap map(QStringLiteral("TCursor"), {{0, QStringLiteral("crDefault")}});
    return map;
}

enum class TAlign { alNone, alTop, alClient };
enum class TAnchor { akLeft, akTop, akRight };
using TAnchors = vcl::TSet<TAnchor>;

// The names stand in the order of the enumerators, whose values run from 0, so a new enumerator
// needs its name at the matching place.
const vcl::TEnumInfo& AlignInfo()
{
    static const vcl::TEnumInfo info{QStringLiteral("TAlign"),
                                     {QStringLiteral("alNone"), QStringLiteral("alTop"), QStringLiteral("alClient")}};
    return info;
}

const vcl::TEnumInfo& AnchorInfo()
{
    static const vcl::TEnumInfo info{QStringLiteral("TAnchorKind"),
                                     {QStringLiteral("akLeft"), QStringLiteral("akTop"), QStringLiteral("akRight")}};
    return info;
}

// An embedded object with a colour of its own.
class TStroke : public TPersistent {
    VCL_CLASS(TStroke, TPersistent)
    int32_t Color() const { return FColor; }
    void SetColor(int32_t value) { FColor = value; }
    void Assign(const TPersistent* source) override
    {
        // A null source or one of another class makes the cast yield null, and the call goes on to
        // the inherited Assign.
        if (auto* stroke = dynamic_cast<const TStroke*>(source)) {
            FColor = stroke->FColor;
            return;
        }
        inherited::Assign(source);
    }
    int32_t FColor = 0;
};

// Color carries the same identifier map as the gadget's Color, and the replacement test expects
// both to be rewritten.
const vcl::TClassInfo& TStroke::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TStroke>, QStringLiteral("TStroke"), [](auto& p) {
        p.Integer(QStringLiteral("Color"), &TStroke::Color, &TStroke::SetColor, &ColorIdents());
    });
    return info;
}

// Size limits, copied by assignment.
class TLimits : public TPersistent {
    VCL_CLASS(TLimits, TPersistent)
    int32_t MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(int32_t value) { FMaxWidth = value; }
    void Assign(const TPersistent* source) override
    {
        if (auto* limits = dynamic_cast<const TLimits*>(source)) {
            FMaxWidth = limits->FMaxWidth;
            // Counts copies from another TLimits. With the gadget's ConstraintsSetterCalls it
            // tells whether a copy came straight through Assign or by way of the setter.
            ++AssignCount;
            return;
        }
        inherited::Assign(source);
    }
    int32_t FMaxWidth = 0;
    int AssignCount = 0;
};

const vcl::TClassInfo& TLimits::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TLimits>, QStringLiteral("TLimits"), [](auto& p) {
        p.Integer(QStringLiteral("MaxWidth"), &TLimits::MaxWidth, &TLimits::SetMaxWidth);
    });
    return info;
}

// A component publishing one property of each kind that copying cares about.
class TGadget : public TComponent {
    VCL_CLASS(TGadget, TComponent)
    explicit TGadget(TComponent* owner) : TComponent(owner) {}

    int32_t Color() const { return FColor; }
    void SetColor(int32_t value) { FColor = value; }
    int32_t Shade() const { return FShade; }
    void SetShade(int32_t value) { FShade = value; }
    int32_t Cursor() const { return FCursor; }
    void SetCursor(int32_t value) { FCursor = value; }
    int64_t Serial() const { return FSerial; }
    void SetSerial(int64_t value) { FSerial = value; }
    char16_t Accel() const { return FAccel; }
    void SetAccel(char16_t value) { FAccel = value; }
    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign value) { FAlign = value; }
    TAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TAnchors value) { FAnchors = value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool value) { FVisible = value; }
    double Ratio() const { return FRatio; }
    void SetRatio(double value) { FRatio = value; }
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& value) { FCaption = value; }
    TStroke* Stroke() const { return FStroke.get(); }
    // Copies into the owned stroke instead of taking over the pointer, so two gadgets do not come
    // to share one.
    void SetStroke(TStroke* value) { FStroke->Assign(value); }
    TLimits* Constraints() const { return FConstraints.get(); }
    void SetConstraints(TLimits* value) { ++ConstraintsSetterCalls; FConstraints->Assign(value); }
    TGadget* Buddy() const { return FBuddy; }
    // Stores a plain reference without ownership, so the buddy must live as long as it is used
    // through this gadget.
    void SetBuddy(TGadget* value) { FBuddy = value; }
    std::function<void(TObject*)> OnClick;

    int32_t FColor = 0;
    int32_t FShade = 0;   // a colour that is never stored
    int32_t FCursor = 0;
    int64_t FSerial = 0;
    char16_t FAccel = 0;
    TAlign FAlign = TAlign::alNone;
    TAnchors FAnchors;
    // Starts as true so that the false set by Fill can be told from a value that was not copied.
    bool FVisible = true;
    double FRatio = 0;
    QString FCaption;
    std::unique_ptr<TStroke> FStroke = std::make_unique<TStroke>();
    std::unique_ptr<TLimits> FConstraints = std::make_unique<TLimits>();
    TGadget* FBuddy = nullptr;
    int ConstraintsSetterCalls = 0;
};

const vcl::TClassInfo& TGadget::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TGadget>, QStringLiteral("TGadget"), [](auto& p) {
            p.Integer(QStringLiteral("Color"), &TGadget::Color, &TGadget::SetColor, &ColorIdents());
            // Stored(false) takes Shade out of copying and of colour replacement, although it
            // carries the colour map.
            p.Integer(QStringLiteral("Shade"), &TGadget::Shade, &TGadget::SetShade, &ColorIdents()).Stored(false);
            p.Integer(QStringLiteral("Cursor"), &TGadget::Cursor, &TGadget::SetCursor, &CursorIdents());
            p.Int64(QStringLiteral("Serial"), &TGadget::Serial, &TGadget::SetSerial);
            p.Char(QStringLiteral("Accel"), &TGadget::Accel, &TGadget::SetAccel);
            p.Enumeration(QStringLiteral("Align"), AlignInfo(), &TGadget::Align, &TGadget::SetAlign);
            p.Set(QStringLiteral("Anchors"), AnchorInfo(), &TGadget::Anchors, &TGadget::SetAnchors);
            p.Boolean(QStringLiteral("Visible"), &TGadget::Visible, &TGadget::SetVisible);
            p.Float(QStringLiteral("Ratio"), &TGadget::Ratio, &TGadget::SetRatio);
            p.String(QStringLiteral("Caption"), &TGadget::Caption, &TGadget::SetCaption);
            // The type of p depends on the call of this generic lambda; without the word template,
            // the < after Object would be read as a comparison.
            p.template Object<TStroke>(QStringLiteral("Stroke"), &TGadget::Stroke, &TGadget::SetStroke);
            p.template Object<TLimits>(QStringLiteral("Constraints"), &TGadget::Constraints, &TGadget::SetConstraints);
            // Component publishes a reference and Object an embedded object: a copied gadget
            // points to the same buddy but keeps a stroke of its own.
            p.template Component<TGadget>(QStringLiteral("Buddy"), &TGadget::Buddy, &TGadget::SetBuddy);
            p.Event(QStringLiteral("OnClick"), &TGadget::OnClick);
        });
    return info;
}

// A gadget that knows how to assign itself: it takes over only the caption.
class TAssigningGadget : public TGadget {
    VCL_CLASS(TAssigningGadget, TGadget)
    using TGadget::TGadget;
    void Assign(const TPersistent* source) override
    {
        if (auto* gadget = dynamic_cast<const TGadget*>(source)) {
            // Takes the caption and nothing else, so other source values found in a clone would
            // have come from property copying.
            FCaption = gadget->Caption();
            return;
        }
        inherited::Assign(source);
    }
};
VCL_DEFINE_CLASS(TAssigningGadget, "TAssigningGadget")

// Another class with a property of the gadget's name but a different kind.
class TLabelish : public TComponent {
    VCL_CLASS(TLabelish, TComponent)
    using TComponent::TComponent;
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& value) { FCaption = value; }
    QString Color() const { return FColor; }
    void SetColor(const QString& value) { FColor = value; }
    QString FCaption;
    // Has to survive a copy from a gadget, whose Color is an integer property.
    QString FColor = QStringLiteral("unchanged");
};

const vcl::TClassInfo& TLabelish::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TLabelish>, QStringLiteral("TLabelish"), [](auto& p) {
        p.String(QStringLiteral("Caption"), &TLabelish::Caption, &TLabelish::SetCaption);
        p.String(QStringLiteral("Color"), &TLabelish::Color, &TLabelish::SetColor);
    });
    return info;
}

// Sets values that differ from the defaults in TGadget, so a property left out of a copy shows up.
// The handler keeps the clicks pointer, which must stay valid while g or a copy of it can fire the
// event.
void Fill(TGadget& g, TGadget* buddy, int* clicks)
{
    g.SetColor(0x00FF00);
    g.SetShade(0x123456);
    g.SetCursor(-21);
    // 2 to the power of 40 does not fit in 32 bits, so a copy that went through int32_t would lose
    // it.
    g.SetSerial(int64_t(1) << 40);
    g.SetAccel(u'表');
    g.SetAlign(TAlign::alClient);
    g.SetAnchors(TAnchors{TAnchor::akLeft, TAnchor::akRight});
    g.SetVisible(false);
    g.SetRatio(1.25);
    g.SetCaption(QStringLiteral("見出し"));
    g.Stroke()->SetColor(0x0000FF);
    // Changed in place through the getter, so AssignCount and ConstraintsSetterCalls are still 0
    // when the copy begins.
    g.Constraints()->SetMaxWidth(300);
    g.SetBuddy(buddy);
    g.OnClick = [clicks](vcl::TObject*) { ++*clicks; };
}

// Compares the copy with the literals used in Fill; source serves for the pointer checks. The
// event is fired once here, so a second call with the same counter would find 2 instead of 1.
void ExpectCopied(const TGadget& copy, const TGadget& source, int* clicks)
{
    EXPECT_EQ(copy.Color(), 0x00FF00);
    EXPECT_EQ(copy.Shade(), 0);            // not stored
    EXPECT_EQ(copy.Cursor(), -21);
    EXPECT_EQ(copy.Serial(), int64_t(1) << 40);
    EXPECT_EQ(copy.Accel(), u'表');
    EXPECT_EQ(copy.Align(), TAlign::alClient);
    EXPECT_EQ(copy.Anchors(), (TAnchors{TAnchor::akLeft, TAnchor::akRight}));
    EXPECT_FALSE(copy.Visible());
    EXPECT_EQ(copy.Ratio(), 1.25);
    EXPECT_EQ(copy.Caption(), QStringLiteral("見出し"));
    EXPECT_NE(copy.Stroke(), source.Stroke());
    EXPECT_EQ(copy.Stroke()->Color(), 0x0000FF);
    EXPECT_EQ(copy.Constraints()->MaxWidth(), 300);
    EXPECT_EQ(copy.Constraints()->AssignCount, 1);
    EXPECT_EQ(copy.ConstraintsSetterCalls, 0);   // assigned into, not set
    EXPECT_EQ(copy.Buddy(), source.Buddy());
    // Calling an empty std::function throws, so the helper has to stop here. The assertion returns
    // from this function alone, not from the test that called it.
    ASSERT_TRUE(copy.OnClick);
    copy.OnClick(nullptr);
    EXPECT_EQ(*clicks, 1);
}

} // namespace

TEST(SupportUtil, CopyPublishedPropertiesCopiesStoredPropertiesOfEveryKind)
{
    // Owns the three gadgets and deletes them when the test ends.
    TComponent owner(nullptr);
    auto* buddy = new TGadget(&owner);
    auto* source = new TGadget(&owner);
    auto* dest = new TGadget(&owner);
    // Named so that the empty name expected on dest means that Name was passed over, not that
    // there was none to copy.
    source->SetName(QStringLiteral("Source"));
    int clicks = 0;
    Fill(*source, buddy, &clicks);

    CopyPublishedProperties(source, dest);
    ExpectCopied(*dest, *source, &clicks);
    EXPECT_EQ(dest->Name(), QString()); // Name is not stored
}

TEST(SupportUtil, CopyPublishedPropertiesSkipsWhatTheDestinationDoesNotPublishAlike)
{
    TGadget source(nullptr);
    int clicks = 0;
    Fill(source, nullptr, &clicks);
    TLabelish dest(nullptr);
    // Properties are matched by name and kind: Caption is a string on both sides and is copied,
    // while Color is an integer here and a string there and is left alone.
    CopyPublishedProperties(&source, &dest);
    EXPECT_EQ(dest.Caption(), QStringLiteral("見出し"));
    EXPECT_EQ(dest.Color(), QStringLiteral("unchanged")); // same name, other kind
    // Null on either side has to be tolerated; returning normally is the whole check.
    CopyPublishedProperties(nullptr, &dest);
    CopyPublishedProperties(&source, nullptr);
}

TEST(SupportUtil, CloneComponentLetsAFailedAssignmentOutAndFreesTheClone)
{
    TComponent owner(nullptr);
    const TGadget source(nullptr); // cannot assign itself: the conversion error
    EXPECT_THROW(CloneComponent(&source, &owner), vcl::EConvertError);
    // The clone is made for this owner before the assignment fails, so a count of 0 shows that it
    // was removed again.
    EXPECT_EQ(owner.ComponentCount(), 0);
    EXPECT_EQ(CloneComponent(nullptr, &owner), nullptr);
}

TEST(SupportUtil, CloneComponentUsesTheClassesOwnAssign)
{
    TAssigningGadget source(nullptr);
    int clicks = 0;
    // Gives the source the colour 0x00FF00, so the 0 expected on the clone rules out a copy of the
    // published properties.
    Fill(source, nullptr, &clicks);
    TComponent owner(nullptr);
    TComponent* clone = CloneComponent(&source, &owner);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->Owner(), &owner);
    EXPECT_EQ(clone->ClassName(), QStringLiteral("TAssigningGadget"));
    auto& gadget = dynamic_cast<TAssigningGadget&>(*clone);
    EXPECT_EQ(gadget.Caption(), QStringLiteral("見出し"));
    EXPECT_EQ(gadget.Color(), 0); // Assign took only the caption
}

TEST(SupportUtil, ReplacePropertyValuesRewritesStoredColoursPairByPair)
{
    const int32_t red = 0x0000FF, green = 0x00FF00, custom = 0x123456;
    // The value is above the largest int32_t, so the cast turns it into the negative number with
    // the same bits, -2147483633.
    const int32_t btnFace = static_cast<int32_t>(0x8000000F);
    TGadget root(nullptr);
    root.SetColor(red);
    root.SetShade(red);            // not stored: stays
    root.SetCursor(red);           // no colour: stays
    root.Stroke()->SetColor(btnFace);
    // Two levels of ownership below root show that the replacement goes down the whole chain and
    // not just to direct children.
    auto* child = new TGadget(&root);
    child->SetColor(green);
    auto* grandchild = new TGadget(child);
    grandchild->Stroke()->SetColor(red);

    // The lists are paired by index up to the end of the shorter one, so 7 has no partner and is
    // ignored. Pairs are applied in order to the same value: red turns green in the first and
    // custom in the second. btnFace turns red in the third, when the pair for red has already
    // passed, so it stays red.
    ReplacePropertyValues(&root, {red, green, btnFace, 7}, {green, custom, red});
    EXPECT_EQ(root.Color(), custom);                 // red -> green, then green -> custom
    EXPECT_EQ(root.Shade(), red);
    EXPECT_EQ(root.Cursor(), red);
    EXPECT_EQ(root.Stroke()->Color(), red);          // system colour, the last pair
    EXPECT_EQ(child->Color(), custom);
    EXPECT_EQ(grandchild->Stroke()->Color(), custom);
}

TEST(SupportUtil, ReplacePropertyValuesVisitsMutualReferencesOnce)
{
    TGadget a(nullptr);
    TGadget b(nullptr);
    // Neither gadget owns the other, so b can be reached from a through Buddy alone. As the
    // references form a circle, the walk has to recognise objects it has already visited in order
    // to end.
    a.SetBuddy(&b);
    b.SetBuddy(&a);
    a.SetColor(1);
    b.SetColor(1);
    // 1 -> 2 -> 3 within one visit; a second visit of either would go on to 4.
    ReplacePropertyValues(&a, {1, 2, 3}, {2, 3, 4});
    EXPECT_EQ(a.Color(), 4);
    EXPECT_EQ(b.Color(), 4);
}

TEST(SupportUtil, RoundOffRoundsHalfAwayFromZero)
{
    // Rounding halves to even would give 2 and -2 for the first two cases. Values outside the
    // range of int are clamped to its limits and NaN gives 0, since a plain cast of those is
    // undefined in C++.
    const struct { double x; int result; } cases[] = {
        {2.5, 3}, {-2.5, -3}, {2.49, 2}, {-2.49, -2}, {0.0, 0}, {-0.5, -1}, {7.0, 7},
        {1e20, INT_MAX}, {-1e20, INT_MIN}, {std::nan(""), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundOff(c.x), c.result) << c.x;
}

TEST(SupportUtil, CtlCodePacksTheFields)
{
    EXPECT_EQ(CTL_CODE(7, 0x300, 0, 0), 0x00070C00);            // disk media types
    // The device type goes to bit 16, access to 14, function to 2 and method to 0: 0x220000 +
    // 0xC000 + 0x2000 + 2 = 0x22E002.
    EXPECT_EQ(CTL_CODE(0x22, 0x800, 2, 3), 0x0022E002);
    // The result is signed, so a device type with the top bit set gives a negative number, here
    // -65536.
    EXPECT_EQ(CTL_CODE(0xFFFF, 0, 0, 0), static_cast<int32_t>(0xFFFF0000u));
}

TEST(SupportUtil, DisplayTestsFollowThePrimaryScreen)
{
    // Needs a running QGuiApplication with a screen; the assertion stops the test before a null
    // screen is read.
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(GetScreenColorBits(), screen->depth());
    EXPECT_EQ(IsPaletteDisplay(), screen->depth() <= 8);
}

TEST(SupportUtil, ThereIsAlwaysAUsablePrinterThroughTheBuiltInPdfPrinter)
{
    EXPECT_TRUE(HasUsablePrinter());
}

TEST(SupportUtil, FindModuleBaseTellsModulesApart)
{
    void* own = FindModuleBase(reinterpret_cast<const void*>(&Fill));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(FindModuleBase(reinterpret_cast<const void*>(&RoundOff)), own); // linked into this program
    // qVersion lives in the Qt library, so the different base expected below requires Qt to be
    // linked as a shared library.
    void* qt = FindModuleBase(reinterpret_cast<const void*>(&qVersion));
    ASSERT_NE(qt, nullptr);
    EXPECT_NE(qt, own);
    EXPECT_LE(reinterpret_cast<uintptr_t>(qt), reinterpret_cast<uintptr_t>(&qVersion));
    // Heap memory belongs to no loaded module, so the lookup has to give null rather than the
    // nearest module.
    const auto heap = std::make_unique<int>(0);
    EXPECT_EQ(FindModuleBase(heap.get()), nullptr);
    EXPECT_EQ(FindModuleBase(nullptr), nullptr);
}

namespace {

// Sets an environment variable for the lifetime of the guard.
class TEnvGuard {
public:
    // The old state is read in the initialisers, before the body overwrites it. FHad is needed
    // because qgetenv gives an empty array both for an unset variable and for an empty one.
    TEnvGuard(const char* name, const QByteArray& value) : FName(name), FHad(qEnvironmentVariableIsSet(name)), FOld(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~TEnvGuard()
    {
        if (FHad)
            qputenv(FName, FOld);
        else
            qunsetenv(FName);
    }

private:
    // Just the pointer is kept, so the name must outlive the guard; the tests pass string
    // literals.
    const char* FName;
    bool FHad;
    QByteArray FOld;
};

} // namespace

TEST(SupportUtil, SpecialFoldersInTheSystemsPathForm)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString config = dir.filePath(QStringLiteral("config"));
    ASSERT_TRUE(QDir().mkpath(config));
    // The added slash must not show in the result: expected is built from config without it.
    TEnvGuard home("XDG_CONFIG_HOME", (config + QLatin1Char('/')).toUtf8());
    TEnvGuard common("XDG_CONFIG_DIRS", QByteArrayLiteral("/opt/shared-config:/etc/xdg"));

    const QString expected = QString(config).replace(QLatin1Char('/'), QLatin1Char('\\'));
    EXPECT_EQ(GetSpecialFolderPath(CSIDL_APPDATA, true), expected);
    EXPECT_EQ(GetSpecialFolderPath(CSIDL_COMMON_APPDATA, true), QStringLiteral("\\opt\\shared-config"));
    // Where these folders lie depends on the machine, so the loop checks the form alone: a leading
    // backslash, none at the end and no forward slash.
    for (int csidl : {CSIDL_PERSONAL, CSIDL_DESKTOPDIRECTORY, CSIDL_WINDOWS, CSIDL_SYSTEM}) {
        const QString folder = GetSpecialFolderPath(csidl, false);
        EXPECT_TRUE(folder.startsWith(QLatin1Char('\\'))) << csidl << " " << folder.toStdString();
        EXPECT_FALSE(folder.endsWith(QLatin1Char('\\'))) << csidl;
        EXPECT_FALSE(folder.contains(QLatin1Char('/'))) << csidl;
    }

}

TEST(SupportUtil, AMissingSpecialFolderRaisesTheShellsErrorOnlyWhenAsked)
{
    // No common configuration folder beside the user's own.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TEnvGuard home("XDG_CONFIG_HOME", dir.path().toUtf8());
    TEnvGuard common("XDG_CONFIG_DIRS", dir.path().toUtf8());
    const int recycleBin = 10;
    // A folder number without a meaning gives E_INVALIDARG, a known one whose folder cannot be
    // found gives E_FAIL. With false as second argument both give an empty string instead.
    const struct { int csidl; vcl::HRESULT code; } cases[] = {
        {recycleBin, vcl::E_INVALIDARG}, // a number this platform's shell does not know
        {CSIDL_COMMON_APPDATA, vcl::E_FAIL},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetSpecialFolderPath(c.csidl, false), QString()) << c.csidl;
        try {
            GetSpecialFolderPath(c.csidl, true);
            // Reached when the call returns normally; otherwise a missing exception would go
            // unnoticed.
            ADD_FAILURE() << c.csidl << " raised nothing";
        } catch (const vcl::EOleSysError& e) {
            EXPECT_EQ(e.ErrorCode(), c.code) << c.csidl;
            EXPECT_EQ(e.Message(), vcl::OleErrorMessage(c.code)) << c.csidl;
        }
    }
}

namespace {

// Stands in for the browser. Qt calls Open by name through the meta-object, so it has to remain a
// slot, and the moc include at the end of the file supplies the code for Q_OBJECT.
class TUrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Opened;
public slots:
    void Open(const QUrl& url) { Opened.append(url); }
};

} // namespace

TEST(SupportUtil, OpenURLHandsTheAddressToTheWebBrowser)
{
    TUrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "Open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "Open");
    OpenURL(QStringLiteral("https://example.com/support?id=1"));
    OpenURL(QStringLiteral("www.example.com"));
    // The handlers are removed before the assertion, which could leave the test early with a local
    // object still registered.
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    ASSERT_EQ(catcher.Opened.size(), 2);
    EXPECT_EQ(catcher.Opened[0], QUrl(QStringLiteral("https://example.com/support?id=1")));
    EXPECT_EQ(catcher.Opened[1], QUrl(QStringLiteral("http://www.example.com")));
}

#include "SupportUtilTest.moc"
