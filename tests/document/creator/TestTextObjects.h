#pragma once
// The fixture of the text object tests: the ghost site with every designer, the font
// classification and the text engine made once per suite, the text object registered
// for streams, and texts in a fixed-pitch face.

#include "document/draw/TestGhostObjects.h"

#include "document/creator/ULOCreator.h"
#include "document/objects/ULOText.h"
#include "document/text/UTextUtil.h"

#include "support/StreamReadBack.h"

#include "platform/core/ComponentStream.h"

#include <QStringList>

#include <functional>
#include <memory>

// The change notifications Obj sends during Edit.
inline int ChangesDuring(TDrawObject& obj, const std::function<void()>& edit)
{
    int changes = 0;
    TListener listener([&](vcl::TObject*, const vcl::TGUID& id) { changes += id == NID_Changed; });
    listener.Attach(&obj.ChangeNotify());
    edit();
    return changes;
}

// A distortion that pulls the middle of the top edge down to 30 % of the height.
inline void Bend(TCoonsDistortion& d)
{
    d.SetTopCount(3);
    d.SetRightCount(2);
    d.SetBottomCount(2);
    d.SetLeftCount(2);
    d.SetTopPoint(0, {0, 0});
    d.SetTopPoint(1, {0.5, 0.3});
    d.SetTopPoint(2, {1, 0});
    d.SetBottomPoint(0, {0, 1});
    d.SetBottomPoint(1, {1, 1});
}

class TextObjectFixture : public EditGhostFixture {
protected:
    static void SetUpTestSuite()
    {
        InitializeTextUtil();
        InitializeSimpleText();
    }
    static void TearDownTestSuite()
    {
        FinalizeSimpleText();
        FinalizeTextUtil();
    }
    void SetUp() override
    {
        EditGhostFixture::SetUp();
        RegisterLayoutObjectClasses();
    }
    void TearDown() override
    {
        AntiAliasDistortionText = true;
        EditGhostFixture::TearDown();
    }

    // A text off any site, in the fixed-pitch face at Size points.
    static std::unique_ptr<TLOText> MakeText(const QStringList& lines, const vcl::TRect& frame, int size = 12)
    {
        auto text = std::make_unique<TLOText>(nullptr);
        Fill(*text, lines, frame, size);
        return text;
    }
    // The same on the site, owned by it.
    TLOText* AddText(const QStringList& lines, const vcl::TRect& frame, int size = 12)
    {
        auto* text = new TLOText(Site);
        Fill(*text, lines, frame, size);
        Site->AddObject(text);
        return text;
    }
    static void Fill(TLOText& text, const QStringList& lines, const vcl::TRect& frame, int size)
    {
        text.Font()->SetName(QStringLiteral("ＭＳ ゴシック"));
        text.Font()->SetSize(size);
        for (const QString& line : lines)
            text.Text()->Add(line);
        text.SetLogRect(frame);
    }
    // The text read back from Bytes, a component stream.
    static std::unique_ptr<TLOText> ReadBack(const QByteArray& bytes)
    {
        return streamtest::ReadBackAs<TLOText>(bytes);
    }
};
