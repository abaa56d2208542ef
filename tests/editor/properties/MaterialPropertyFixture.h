#pragma once
// The property dialogs that offer material: the property fixture with a scratch program
// folder the test writes its material into (TestMaterials.h), no disc to search and a disc
// prompt that records what it asks for and gives up.

#include "PropertyFixture.h"

#include "editor/properties/TestMaterials.h"
#include "materials/ScratchProgramFolder.h"

#include "document/draw/UDOList.h"
#include "document/label/ULabelData.h"
#include "document/papers/UPaperInfo.h"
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

    // Writes Objects as the one face of a label file of the program folder, reads the file
    // back and answers that face's objects (the caller frees them). The paper and label
    // classes must be registered.
    TDOList SavedAndReopened(const std::vector<TDrawObject*>& objects, const QString& name) const
    {
        TLabelData document(nullptr);
        auto paper = std::make_unique<TMatrixPaperInfo>(nullptr);
        paper->SetWidth(2000);
        paper->SetHeight(2000);
        paper->SetFaceWidth(1500);
        paper->SetFaceHeight(1500);
        paper->SetFaceCountX(1);
        paper->SetFaceCountY(1);
        document.SetPaperInfo(paper.get());
        TDOList face;
        for (TDrawObject* obj : objects)
            face.Add(obj);
        document.WriteFace(0, face);
        face.Clear();
        const QString fileName = ProgramFile(name);
        document.SaveToFile(fileName);
        TLabelData reopened(nullptr);
        reopened.LoadFromFile(fileName);
        TDOList read;
        reopened.ReadFace(0, read);
        return read;
    }

    QStringList Prompts;
};
