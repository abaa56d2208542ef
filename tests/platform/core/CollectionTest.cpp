#include "platform/core/Collection.h"
#include "platform/core/Component.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vcl;

namespace {

class TNumberItem : public TCollectionItem {
    VCL_CLASS(TNumberItem, TCollectionItem)
    using TCollectionItem::TCollectionItem;
    int Value = 0;
    void Assign(const TPersistent* source) override
    {
        if (const auto* other = dynamic_cast<const TNumberItem*>(source)) {
            Value = other->Value;
            Changed(false);
            return;
        }
        TCollectionItem::Assign(source);
    }
};
VCL_DEFINE_CLASS(TNumberItem, "TNumberItem")

// Records every Update call: the changed item, null for the whole collection.
class TNumbers : public TCollection {
    VCL_CLASS(TNumbers, TCollection)
    explicit TNumbers(TPersistent* owner = nullptr) : TCollection(TNumberItem::StaticClassInfo(), owner) {}
    TNumberItem* Add(int value)
    {
        auto* item = static_cast<TNumberItem*>(TCollection::Add());
        item->Value = value;
        return item;
    }
    std::vector<int> Values() const
    {
        std::vector<int> values;
        for (int i = 0; i < Count(); ++i)
            values.push_back(static_cast<TNumberItem*>(Items(i))->Value);
        return values;
    }
    std::vector<TCollectionItem*> Updates;

protected:
    void Update(TCollectionItem* item) override { Updates.push_back(item); }
};
VCL_DEFINE_CLASS(TNumbers, "TNumbers")

class THolder : public TComponent {
    VCL_CLASS(THolder, TComponent)
    using TComponent::TComponent;
    TNumbers* Numbers() const { return FNumbers.get(); }
    void SetNumbers(TNumbers* v) { FNumbers->Assign(v); }

private:
    std::unique_ptr<TNumbers> FNumbers = std::make_unique<TNumbers>(this);
};

const TClassInfo& THolder::StaticClassInfo()
{
    static const TClassInfo info(std::in_place_type<THolder>, QStringLiteral("THolder"), [](auto& p) {
        p.template Object<TNumbers>(QStringLiteral("Numbers"), &THolder::Numbers, &THolder::SetNumbers);
    });
    return info;
}

} // namespace

TEST(Collection, ItemsAreOwnedOrderedAndNumbered)
{
    TNumbers numbers;
    TNumberItem* a = numbers.Add(1);
    TNumberItem* b = numbers.Add(2);
    auto* c = static_cast<TNumberItem*>(numbers.Insert(0));
    c->Value = 3;
    EXPECT_EQ(numbers.Values(), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(a->Collection(), &numbers);
    EXPECT_EQ(std::vector<int>({a->ID(), b->ID(), c->ID()}), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(numbers.FindItemID(1), b);
    EXPECT_EQ(numbers.FindItemID(9), nullptr);

    b->SetIndex(0);
    EXPECT_EQ(numbers.Values(), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(a->Index(), 2);
    delete c; // an item leaves its collection when freed
    EXPECT_EQ(numbers.Values(), (std::vector<int>{2, 1}));
    numbers.Delete(0);
    EXPECT_EQ(numbers.Values(), (std::vector<int>{1}));
    // IDs are never reused.
    EXPECT_EQ(numbers.Add(4)->ID(), 3);

    a->SetCollection(nullptr);
    EXPECT_EQ(a->Index(), -1);
    EXPECT_EQ(numbers.Count(), 1);
    delete a;
    numbers.Clear();
    EXPECT_EQ(numbers.Count(), 0);

    try {
        numbers.Items(0);
        FAIL();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("リストのインデックスが範囲を超えています (0)"));
    }
    EXPECT_THROW(numbers.Insert(1), EListError);
    EXPECT_THROW(TCollection{TComponent::StaticClassInfo()}, EInvalidOperation);
}

TEST(Collection, ChangesReachUpdateOnceOutsideUpdateBrackets)
{
    TNumbers numbers;
    TNumberItem* a = numbers.Add(1);
    numbers.Updates.clear();

    TNumberItem source;
    source.Value = 5;
    a->Assign(&source);
    EXPECT_EQ(numbers.Updates, (std::vector<TCollectionItem*>{a}));

    numbers.Updates.clear();
    numbers.BeginUpdate();
    numbers.Add(2);
    numbers.BeginUpdate();
    numbers.Delete(0);
    numbers.EndUpdate();
    EXPECT_TRUE(numbers.Updates.empty());
    numbers.EndUpdate();
    EXPECT_EQ(numbers.Updates, (std::vector<TCollectionItem*>{nullptr}));

    numbers.Updates.clear();
    numbers.Clear();
    EXPECT_EQ(numbers.Updates, (std::vector<TCollectionItem*>{nullptr}));
}

TEST(Collection, AssignCopiesEveryItemAndNamePathsFollowTheOwner)
{
    THolder holder(nullptr);
    holder.SetName(QStringLiteral("Holder"));
    TNumbers source;
    source.Add(7);
    source.Add(8);
    holder.Numbers()->Add(1);
    holder.SetNumbers(&source);
    EXPECT_EQ(holder.Numbers()->Values(), (std::vector<int>{7, 8}));
    EXPECT_NE(holder.Numbers()->Items(0), source.Items(0));
    EXPECT_EQ(holder.Numbers()->Updates.back(), nullptr);

    EXPECT_EQ(holder.Numbers()->GetNamePath(), QStringLiteral("Holder.Numbers"));
    EXPECT_EQ(holder.Numbers()->Items(1)->GetNamePath(), QStringLiteral("Holder.Numbers[1]"));
    EXPECT_EQ(source.GetNamePath(), QStringLiteral("TNumbers"));
    EXPECT_EQ(source.Items(0)->DisplayName(), QStringLiteral("TNumberItem"));

    TComponent other(nullptr);
    EXPECT_THROW(holder.Numbers()->Assign(&other), EConvertError);
}
