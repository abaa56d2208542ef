#pragma once
// The layout editor's tests: the editor fixture's main window, shown larger, on a
// document of a 2 x 2 matrix paper whose faces have margins, and the layout editor it
// hosts.

#include "EditorFixture.h"

#include "editor/EditorViewState.h"
#include "editor/FLayout.h"
#include "editor/FMain.h"

#include "controls/UFormPanel.h"
#include "document/draw/UAction.h"
#include "document/draw/UDOAction.h"
#include "document/draw/UDOList.h"
#include "document/draw/UDrawSiteEx.h"
#include "document/draw/UGhost.h"
#include "document/creator/ULOCreator.h"
#include "document/objects/ULORect.h"
#include "document/objects/ULOText.h"
#include "platform/core/StringList.h"
#include "document/label/ULabelData.h"
#include "document/papers/UPaperInfo.h"
#include "platform/ui/ActnList.h"

#include <QApplication>
#include <QMouseEvent>

#include <memory>

class LayoutFixture : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        OpenMainWindow();
    }

    void OpenMainWindow()
    {
        CreateMainWindow();
        Main->resize(1000, 720);
        Main->Document()->SetPaperInfo(MatrixPaper().get());
        Main->Document()->SetSeparatelyDesign(true);
        Main->Document()->SetModified(false);
        Main->actLayout->Execute();
        Drain();
    }
    void CloseMainWindow()
    {
        delete Main;
        Main = nullptr;
        Drain();
    }

    // Columns x Rows faces of 60 x 40 mm with 5 mm margins, 10 mm apart, on an A4 sheet.
    static std::unique_ptr<TMatrixPaperInfo> MatrixPaper(int columns = 2, int rows = 2)
    {
        return EditorFixture::MatrixPaper(QStringLiteral("試験用紙 余白付き"), columns, rows, 50);
    }

    TfrmLayout* Layout() const { return dynamic_cast<TfrmLayout*>(Main->FormPanel1->HostedForm()); }
    TDrawSiteEx* Site() const { return Layout()->DrawSite1; }
    TLabelData* Document() const { return Main->Document(); }

    // A rectangle (logical units) put on the site as an edit would put it.
    TLORect* AddRect(const vcl::TRect& r)
    {
        auto* rect = new TLORect(Site());
        rect->SetLogRect(r);
        Site()->AddObject(rect);
        return rect;
    }
    // A text of Lines with the frame R, put on the site.
    TLOText* AddText(const vcl::TRect& r, const QStringList& lines = {QStringLiteral("文字")})
    {
        auto* text = new TLOText(Site());
        vcl::TStringList strings;
        for (const QString& line : lines)
            strings.Add(line);
        text->SetText(&strings);
        text->SetLeft(r.Left);
        text->SetTop(r.Top);
        text->SetWidth(r.Right - r.Left);
        text->SetHeight(r.Bottom - r.Top);
        Site()->AddObject(text);
        return text;
    }
    // The face's objects as the document stores them, bottom first (the caller frees them).
    std::vector<vcl::TRect> StoredRects(int face) const
    {
        TDOList list;
        Document()->ReadFace(face, list);
        std::vector<vcl::TRect> rects;
        for (TDrawObject* obj : list) {
            vcl::TRect r;
            if (auto* rect = dynamic_cast<TLORect*>(obj))
                rect->GetLogRect(r);
            rects.push_back(r);
        }
        list.FreeObjects();
        return rects;
    }

    // Mouse input on the site, in its client pixels.
    void SendMouse(QWidget* target, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons,
                   Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent event(type, QPointF(p), target->mapToGlobal(QPointF(p)), button, buttons, modifiers);
        QApplication::sendEvent(target, &event);
    }
    void Click(QWidget* target, QPoint p, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        SendMouse(target, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, modifiers);
        SendMouse(target, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, modifiers);
    }
    void Drag(QWidget* target, QPoint from, QPoint to)
    {
        SendMouse(target, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        SendMouse(target, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
        SendMouse(target, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        SendMouse(target, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
    // The site's device point of a logical point.
    QPoint DevicePoint(const vcl::TPoint& logical) const
    {
        const vcl::TPoint p = Site()->LogToDev(logical);
        return QPoint(p.X, p.Y);
    }
};
