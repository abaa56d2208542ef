#pragma once
// Test-only objects of the draw-site command tests: a layout object that turns and
// writes vertically (its angle setter keeps the angle within 0..359 and notes what it
// was asked), and the command fixture: the draw site with the layout classes
// registered and a designer that notes which objects it is asked to create.

#include "document/draw/TestDrawObjects.h"
#include "document/objects/TestLabelObjects.h"

#include "document/draw/UDOInterfaces.h"

#include <QClipboard>
#include <QGuiApplication>

class TTurnLabel : public TTestLORect, public IDORotate, public IDOVertical {
    VCL_CLASS(TTurnLabel, TTestLORect)

    explicit TTurnLabel(vcl::TComponent* owner) : TTestLORect(owner) {}

    bool GetInterface(const vcl::TGUID& iid, void** out) override
    {
        return vcl::AnswerInterfaces<IDORotate, IDOVertical>(this, iid, out) || inherited::GetInterface(iid, out);
    }

    int GetAngle() override { return Angle; }
    void SetAngle(int degrees) override
    {
        AskedAngle = degrees;
        Angle = degrees % 360;
        NotifyChange();
    }
    bool GetVertical() override { return Vertical; }
    void SetVertical(bool value) override
    {
        Vertical = value;
        NotifyChange();
    }

    int Angle = 0;
    int AskedAngle = -1;
    bool Vertical = false;

protected:
    void AssignTo(vcl::TPersistent* dest) const override
    {
        if (auto* label = dynamic_cast<TTurnLabel*>(dest)) {
            label->Angle = Angle;
            label->Vertical = Vertical;
        }
        inherited::AssignTo(dest);
    }
};

inline const vcl::TClassInfo& TTurnLabel::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TTurnLabel>, QStringLiteral("TTurnLabel"), [](auto&) {});
    return info;
}

class DrawSiteCommandFixture : public DrawSiteFixture {
protected:
    void SetUp() override
    {
        DrawSiteFixture::SetUp();
        vcl::RegisterClass(TTurnLabel::StaticClassInfo());
        DesignerList->RegisterDesigner(new TTestDesigner(QStringLiteral("log"), &DesignerLog, false));
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        QGuiApplication::clipboard()->clear();
        vcl::UnRegisterClass(TTurnLabel::StaticClassInfo());
        DrawSiteFixture::TearDown();
    }

    TTurnLabel* AddLabel(const vcl::TRect& r)
    {
        auto* label = new TTurnLabel(Site);
        label->SetLogRect(r);
        Site->AddObject(label);
        return label;
    }
    static void Select(std::initializer_list<TDrawObject*> objects)
    {
        for (TDrawObject* obj : objects)
            obj->SetSelected(true);
    }
    // The site's objects, topmost first.
    std::vector<TDrawObject*> Order()
    {
        TDOList list;
        Site->GetObjects(list, false);
        return {list.begin(), list.end()};
    }

    std::vector<QString> DesignerLog;
};
