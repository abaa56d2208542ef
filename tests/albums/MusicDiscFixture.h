#pragma once
// The music-disc dialogs' tests: a program folder of the test's own whose "Plugins" links
// the test plug-ins a case wants, the host object those plug-ins get, a disc image as the
// only drive, the plug-ins' call log, message boxes answered from a script and the
// exceptions the application reports.

#include "albums/AlbumFixtures.h"
#include "albums/ModalInput.h"

#include "support/ApplicationFixture.h"
#include "support/ScriptedMessageBoxes.h"

#include "foundation/UAppFrame.h"
#include "foundation/UVQAppFrameClient.h"
#include "platform/optical/OpticalDrives.h"
#include "platform/registry/Registry.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>

#include <memory>

// The test plug-in library of Variant in the build.
QString BuiltMusicPlugin(int variant);

class MusicDiscFixture : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        vcl::TRegistry().DeleteKey(QStringLiteral("\\") + RegistryKey);
        Frame = std::make_unique<TAppFrame>(nullptr);
        Frame->Macro()->SetValues(QStringLiteral("SysRegistryKey"), RegistryKey);
        Frame->Loaded();
        // After the frame's own macros, which name the test program's folder.
        Frame->Macro()->SetValues(QStringLiteral("ExeDir"), vcl::FromNativePath(Folder.Path()) + QLatin1Char('\\'));
        Frame->OnMessageBox = ScriptedMessageBoxes(Messages, Answers);
        Frame->OnException = [this](vcl::TObject*, const vcl::Exception& e) { Errors << e.Message(); };
        ASSERT_TRUE(QDir(Folder.Path()).mkdir(QStringLiteral("Plugins")));
        AppFrameClient() = new TVQAppFrameClient;
        qputenv("LABELDESIGNER_TEST_PLUGIN_LOG", Folder.Native(QStringLiteral("calls.log")).toLocal8Bit());
        qputenv(vcl::OpticalDrivesVariable, DiscImage().toLocal8Bit());
        InsertDisc();
    }
    void TearDown() override
    {
        Drain();
        EXPECT_TRUE(Answers.empty()) << "messages expected but not shown: " << Answers.size();
        AppFrameClient().Reset();
        qunsetenv("LABELDESIGNER_TEST_PLUGIN_LOG");
        qunsetenv(vcl::OpticalDrivesVariable);
        Frame.reset();
        ApplicationFixture::TearDown();
    }

    // Links test plug-in Variant into "Plugins" as Name.so (the folder is read in name order).
    void Link(int variant, const QString& name) const
    {
        ASSERT_TRUE(QFile::link(BuiltMusicPlugin(variant), Folder.Native(QStringLiteral("Plugins/") + name + QStringLiteral(".so"))));
    }
    QString DiscImage() const { return Folder.Native(QStringLiteral("disc.cue")); }
    void InsertDisc() const
    {
        QFile image(DiscImage());
        ASSERT_TRUE(image.open(QIODevice::WriteOnly));
        image.write("FILE \"disc.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
    }
    void EjectDisc() const { ASSERT_TRUE(QFile::remove(DiscImage())); }
    void ExpectMessage(const QString& text, vcl::TModalResult result = vcl::mrOk) { Answers.emplace_back(text, result); }
    // The logged calls "plug-in|call|document", in order.
    QStringList Log() const
    {
        QFile file(Folder.Native(QStringLiteral("calls.log")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    // The logged calls without their documents, those named in Calls only ("GetInfo" is left
    // out unless asked for).
    QStringList Calls(const QStringList& wanted = {QStringLiteral("CheckParams"), QStringLiteral("ImportData"),
                                                   QStringLiteral("RegisterData"), QStringLiteral("Cancel"),
                                                   QStringLiteral("Finish")}) const
    {
        QStringList calls;
        for (const QString& line : Log()) {
            const QStringList parts = line.split(u'|');
            if (parts.size() >= 2 && wanted.contains(parts[1]))
                calls << parts[0] + u'|' + parts[1];
        }
        return calls;
    }
    // The document of the N-th logged call named Call.
    QString Document(const QString& call, int n = 0) const
    {
        for (const QString& line : Log()) {
            const QStringList parts = line.split(u'|');
            if (parts.size() >= 3 && parts[1] == call && n-- == 0)
                return parts.mid(2).join(u'|');
        }
        return {};
    }
    // The attributes "name=value" of a document's element: the document element for an empty
    // Element, otherwise the N-th element of that name; sorted, as their order is the DOM's.
    static QStringList Attributes(const QString& document, const QString& element = QString(), int n = 0)
    {
        QDomDocument parsed;
        EXPECT_TRUE(parsed.setContent(document)) << document.toStdString();
        const QDomElement found =
            element.isEmpty() ? parsed.documentElement() : parsed.elementsByTagName(element).at(n).toElement();
        QStringList attributes;
        for (int i = 0; i < found.attributes().count(); ++i)
            attributes << found.attributes().item(i).nodeName() + u'=' + found.attributes().item(i).nodeValue();
        attributes.sort();
        return attributes;
    }
    // A dialog of the class, constructed as the program does.
    template <class T>
    std::unique_ptr<T> Make() const
    {
        auto dialog = std::make_unique<T>(nullptr);
        dialog->AfterConstruction();
        return dialog;
    }

    static inline const QString RegistryKey = QStringLiteral("Software\\LabelDesignerTests\\MusicDisc");
    ScratchFolder Folder;
    std::unique_ptr<TAppFrame> Frame;
    QStringList Messages;
    TMessageScript Answers;
    QStringList Errors;
};
