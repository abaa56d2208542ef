/*
 * Checks the run-time class descriptions that let code read and write a component's published
 * properties by name. The sample classes build their TClassInfo in StaticClassInfo, where a lambda
 * registers accessors with defaults and stored conditions. The tests look a property up with
 * FindProperty, act through the returned TPropInfo and compare the outcome with the object's own
 * accessors. A derived table continues its ancestor's, so the expected order and defaults depend
 * on both classes.
 */
#include "platform/core/Component.h"
#include "platform/core/Set.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace vcl;

namespace {

// The order matters to the tests: the ordinals 0, 1 and 2 serve as property defaults and as bit
// positions in TShapes.
enum class TShape { stCircle, stSquare, stStar };
const TEnumInfo& ShapeTypeInfo()
{
    // The names must stand in the order of the enumerators, because NameOf and ValueOf translate
    // by position: 2 gives stStar.
    static const TEnumInfo info{QStringLiteral("TShape"),
                                {QStringLiteral("stCircle"), QStringLiteral("stSquare"), QStringLiteral("stStar")}};
    return info;
}
using TShapes = TSet<TShape>;

class TBase : public TComponent {
    VCL_CLASS(TBase, TComponent)
    using TComponent::TComponent;
    int Width() const { return FWidth; }
    void SetWidth(int v) { FWidth = v; }
    TShape Shape() const { return FShape; }
    void SetShape(TShape v) { FShape = v; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool v) { FVisible = v; }
    std::function<void(TObject*)> OnChange;
    // A plain data member serves as the stored condition of Width, so a test can switch it
    // directly.
    bool StoreWidth = true;

private:
    // The initial values of these fields agree with the defaults registered below: 5, ordinal 1
    // (stSquare) and true.
    int FWidth = 5;
    TShape FShape = TShape::stSquare;
    bool FVisible = true;
};

const TClassInfo& TBase::StaticClassInfo()
{
    // The local static is built on the first call and then stays, so its address can stand for the
    // class; later tests compare such addresses.
    static const TClassInfo info(std::in_place_type<TBase>, QStringLiteral("TBase"), [](auto& p) {
        p.Integer(QStringLiteral("Width"), &TBase::Width, &TBase::SetWidth).Default(5).Stored(&TBase::StoreWidth);
        p.Enumeration(QStringLiteral("Shape"), ShapeTypeInfo(), &TBase::Shape, &TBase::SetShape).Default(1);
        p.Boolean(QStringLiteral("Visible"), &TBase::Visible, &TBase::SetVisible).Default(true);
        p.Event(QStringLiteral("OnChange"), &TBase::OnChange);
    });
    return info;
}

// Re-publishes Shape with another default and adds properties of its own.
class TDerived : public TBase {
    VCL_CLASS(TDerived, TBase)
    using TBase::TBase;
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& v) { FCaption = v; }
    TShapes Shapes() const { return FShapes; }
    void SetShapes(TShapes v) { FShapes = v; }
    double Ratio() const { return 0.5; }
    bool HasCaption() const { return !FCaption.isEmpty(); }

private:
    QString FCaption;
    TShapes FShapes;
};

const TClassInfo& TDerived::StaticClassInfo()
{
    static const TClassInfo info(std::in_place_type<TDerived>, QStringLiteral("TDerived"), [](auto& p) {
        p.String(QStringLiteral("Caption"), &TDerived::Caption, &TDerived::SetCaption).Stored(&TDerived::HasCaption);
        // Reuses the inherited name, so this entry takes over the place of Shape, with default 2
        // (stStar) instead of 1, and adds no second one.
        p.Enumeration(QStringLiteral("Shape"), ShapeTypeInfo(), &TDerived::Shape, &TDerived::SetShape).Default(2);
        p.Set(QStringLiteral("Shapes"), ShapeTypeInfo(), &TDerived::Shapes, &TDerived::SetShapes);
        p.Float(QStringLiteral("Ratio"), &TDerived::Ratio, nullptr);
    });
    return info;
}

QStringList NamesOf(const TClassInfo& cls)
{
    QStringList names;
    for (const TPropInfo* p : cls.Properties())
        names << p->Name;
    return names;
}

} // namespace

TEST(TypeInfo, PropertiesComeAncestorsFirstAndRepublishedOnesKeepTheirPlace)
{
    EXPECT_EQ(NamesOf(TDerived::StaticClassInfo()),
              (QStringList{"Name", "Tag", "Width", "Shape", "Visible", "OnChange", "Caption", "Shapes", "Ratio"}));
    EXPECT_EQ(TDerived::StaticClassInfo().FindProperty(u"shape")->Default, 2);
    // Republishing in the derived class leaves the base table's own default untouched.
    EXPECT_EQ(TBase::StaticClassInfo().FindProperty(u"Shape")->Default, 1);
    EXPECT_TRUE(TDerived::StaticClassInfo().InheritsFrom(TComponent::StaticClassInfo()));
    EXPECT_FALSE(TBase::StaticClassInfo().InheritsFrom(TDerived::StaticClassInfo()));
}

TEST(TypeInfo, AccessorsAndStoredConditionsWorkThroughTheTable)
{
    TDerived obj(nullptr);
    const TClassInfo& cls = obj.ClassType();
    const TPropInfo* width = cls.FindProperty(u"Width");
    width->SetOrd(obj, 42);
    EXPECT_EQ(obj.Width(), 42);
    EXPECT_TRUE(width->IsStored(obj));
    obj.StoreWidth = false;
    EXPECT_FALSE(width->IsStored(obj));

    const TPropInfo* caption = cls.FindProperty(u"Caption");
    // The stored condition is HasCaption, asked on the object itself, so the answer turns true
    // once the text is no longer empty.
    EXPECT_FALSE(caption->IsStored(obj));
    caption->SetStr(obj, QStringLiteral("ラベル"));
    EXPECT_EQ(caption->GetStr(obj), QStringLiteral("ラベル"));
    EXPECT_TRUE(caption->IsStored(obj));

    EXPECT_FALSE(cls.FindProperty(u"Name")->IsStored(obj));
    EXPECT_FALSE(cls.FindProperty(u"Ratio")->HasSetter());
    EXPECT_DOUBLE_EQ(cls.FindProperty(u"Ratio")->GetFloat(obj), 0.5);

    const TPropInfo* shapes = cls.FindProperty(u"Shapes");
    // A set travels as an ordinal with one bit per enumerator: 0b101 has bits 0 and 2, hence
    // stCircle and stStar without stSquare.
    shapes->SetOrd(obj, 0b101);
    EXPECT_TRUE(obj.Shapes().Contains(TShape::stCircle));
    EXPECT_FALSE(obj.Shapes().Contains(TShape::stSquare));
    EXPECT_TRUE(obj.Shapes().Contains(TShape::stStar));
    EXPECT_EQ(shapes->EnumType->NameOf(2), QStringLiteral("stStar"));
    EXPECT_EQ(shapes->EnumType->ValueOf(u"STSQUARE"), 1);

    const TPropInfo* onChange = cls.FindProperty(u"OnChange");
    EXPECT_FALSE(onChange->MethodAssigned(obj));
    int calls = 0;
    onChange->SetMethod(obj, std::function<void(TObject*)>([&calls](TObject*) { ++calls; }));
    // Must stop the test on failure, since calling an empty std::function on the next line would
    // throw.
    ASSERT_TRUE(onChange->MethodAssigned(obj));
    obj.OnChange(&obj);
    EXPECT_EQ(calls, 1);
}

TEST(TypeInfo, FactoriesCreateComponentsWithTheirOwner)
{
    TComponent owner(nullptr);
    // The owner given to the factory reaches the new object, which then counts among the owner's
    // components.
    TObject* made = TDerived::StaticClassInfo().CreateInstance(&owner);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(owner.ComponentCount(), 1);
    EXPECT_EQ(made->ClassName(), QStringLiteral("TDerived"));
    EXPECT_FALSE(TObject::StaticClassInfo().CanCreate());
}

namespace {

class TPart : public TPersistent {
    VCL_CLASS(TPart, TPersistent)
};
VCL_DEFINE_CLASS(TPart, "TPart")

// Holds an embedded persistent object, a component reference and a published field.
class THolder : public TComponent {
    VCL_CLASS(THolder, TComponent)
    using TComponent::TComponent;
    TPart* Part() const { return FPart.get(); }
    // Discards its argument, so the holder keeps the part it created and owns.
    void SetPart(TPart*) {}
    TComponent* Buddy() const { return FBuddy; }
    void SetBuddy(TComponent* c) { FBuddy = c; }
    TComponent* Button1 = nullptr;

private:
    std::unique_ptr<TPart> FPart = std::make_unique<TPart>();
    TComponent* FBuddy = nullptr;
};

const TClassInfo& THolder::StaticClassInfo()
{
    static const TClassInfo info(std::in_place_type<THolder>, QStringLiteral("THolder"), [](auto& p) {
        // The template keyword is required because the type of p is deduced; without it the <
        // would be read as a comparison.
        p.template Object<TPart>(QStringLiteral("Part"), &THolder::Part, &THolder::SetPart);
        p.template Component<TComponent>(QStringLiteral("Buddy"), &THolder::Buddy, &THolder::SetBuddy);
        p.template Field<TComponent>(QStringLiteral("Button1"), &THolder::Button1);
    });
    return info;
}

} // namespace

TEST(TypeInfo, ObjectReferencesAndFieldsCarryTheirClasses)
{
    THolder holder(nullptr);
    TComponent buddy(nullptr);
    const TClassInfo& cls = holder.ClassType();
    const TPropInfo* part = cls.FindProperty(u"Part");
    EXPECT_EQ(&part->PropClass(), &TPart::StaticClassInfo());
    EXPECT_EQ(part->GetObj(holder), holder.Part());
    const TPropInfo* ref = cls.FindProperty(u"Buddy");
    ref->SetObj(holder, &buddy);
    EXPECT_EQ(holder.Buddy(), &buddy);
    // Guards the index 0 used below. Button1 alone is counted, because Part and Buddy were
    // registered as properties and not with Field.
    ASSERT_EQ(cls.Fields().size(), 1u);
    cls.Fields()[0]->Set(holder, &buddy);
    EXPECT_EQ(holder.Button1, &buddy);
    EXPECT_EQ(&cls.Fields()[0]->FieldClass(), &TComponent::StaticClassInfo());
}
