#pragma once
// The creator and product dialogs' tests: a product database of the test's own in a
// scratch folder, message boxes answered from a script, and typing into edits.

#include "support/ApplicationFixture.h"
#include "support/ScriptedMessageBoxes.h"

#include "document/papers/UProductDB.h"
#include "document/papers/UProductInfo.h"
#include "foundation/UAppFrame.h"
#include "platform/core/NativePath.h"
#include "platform/ui/Edit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class ProductDBFixture : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        ASSERT_TRUE(Folder.isValid());
        Frame = std::make_unique<TAppFrame>(nullptr);
        Frame->Macro()->SetValues(QStringLiteral("ProductDB"),
                                  vcl::FromNativePath(Folder.filePath(QStringLiteral("products.cdb"))));
        Frame->Loaded();
        Frame->OnMessageBox = ScriptedMessageBoxes(Messages, Answers);
        InitializeProductDB();
        ProductDB->Load();
    }
    void TearDown() override
    {
        FinalizeProductDB();
        EXPECT_TRUE(Answers.empty()) << "messages expected but not shown: " << Answers.size();
        Frame.reset();
        ApplicationFixture::TearDown();
    }
    void ExpectMessage(const QString& text, vcl::TModalResult result) { Answers.emplace_back(text, result); }

    // Replaces the edit's text as the user would: select all, type.
    static void Type(vcl::TEdit* edit, const QString& text)
    {
        auto* line = edit->findChild<QLineEdit*>();
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Delete);
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(line, &press);
        }
    }
    // A record whose items hold the given first lines (an empty text: no line).
    static std::unique_ptr<TProductInfo> Record(const QStringList& lines)
    {
        auto record = std::make_unique<TProductInfo>(nullptr);
        TProductItemCollection& items = *record->Items();
        for (int i = 0; i < lines.size(); ++i) {
            while (items.Count() <= i)
                items.Add();
            if (!lines[i].isEmpty())
                items.GetItem(i)->Info()->Add(lines[i]);
        }
        return record;
    }

    QTemporaryDir Folder;
    std::unique_ptr<TAppFrame> Frame;
    QStringList Messages;
    TMessageScript Answers;
};
