#pragma once
// The property dialogs that offer material: the property fixture with a scratch program
// folder the test writes its material into (TestMaterials.h), no disc to search and a disc
// prompt that records what it asks for and gives up.

#include "PropertyFixture.h"

#include "editor/properties/TestMaterials.h"
#include "materials/ScratchProgramFolder.h"

#include "platform/core/ComponentStream.h"
#include "platform/core/MemoryStream.h"

#include <QApplication>
#include <QTimer>

#include <functional>

class MaterialPropertyFixture : public PropertyFixture, protected TScratchMaterials {
protected:
    void SetUp() override
    {
        PropertyFixture::SetUp();
        ASSERT_TRUE(Program.isValid());
        UseScratchProgramFolder(*Frame, Program.path());
        Frame->Macro()->SetValues(QStringLiteral("AppName"), QStringLiteral("ラベル"));
        Frame->OnCDNotFound = [this](const QString& name, bool& retry) {
            Prompts << name;
            retry = false;
        };
    }
    void TearDown() override
    {
        UseLocalVolumes();
        PropertyFixture::TearDown();
    }

    // Edits Obj through the registry with Action on its dialog, which must be a TDialog.
    template <class TDialog>
    static bool EditWith(TDrawObject* obj, std::function<void(TDialog&)> action)
    {
        WhenModal([action](QWidget* modal) {
            auto* dialog = dynamic_cast<TDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            action(*dialog);
        });
        return DesignerList->EditObject(obj);
    }
    // Runs Step; false when a modal window came up meanwhile (it is closed).
    static bool ShowsNothing(const std::function<void()>& step)
    {
        bool shown = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&shown] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                shown = true;
                modal->close();
            }
        });
        watch.start(5);
        step();
        return !shown;
    }
    static QByteArray StreamOf(vcl::TComponent& component)
    {
        vcl::TMemoryStream stream;
        vcl::WriteComponent(stream, component);
        return QByteArray(stream.Memory(), static_cast<qsizetype>(stream.Size()));
    }

    QStringList Prompts;
};
