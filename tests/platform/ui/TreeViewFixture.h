#pragma once
// A shown tree view of 300 x 400 pixels and the ways a test reaches its nodes.

#include "support/ApplicationFixture.h"

#include "platform/ui/TreeView.h"

#include <QTreeWidget>

#include <memory>

class TreeViewTest : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        View = std::make_unique<vcl::TCustomTreeView>(nullptr);
        View->resize(300, 400);
        View->show();
    }
    void TearDown() override
    {
        View.reset();
        ApplicationFixture::TearDown();
    }
    // Top-level nodes "a" (children "a1", "a2") and "b".
    void AddSample()
    {
        vcl::TTreeNode* a = View->Items()->AddChild(nullptr, QStringLiteral("a"));
        View->Items()->AddChild(a, QStringLiteral("a1"));
        View->Items()->AddChild(a, QStringLiteral("a2"));
        View->Items()->AddChild(nullptr, QStringLiteral("b"));
    }
    vcl::TTreeNode* Node(const QString& text) const
    {
        for (vcl::TTreeNode* node = View->Items()->GetFirstNode(); node; node = node->GetNext())
            if (node->Text() == text)
                return node;
        return nullptr;
    }
    // The rows of top-level nodes that the widget shows selected.
    QList<int> SelectedRows() const
    {
        QList<int> rows;
        for (const QModelIndex& index : View->findChild<QTreeWidget*>()->selectionModel()->selectedIndexes())
            rows << index.row();
        return rows;
    }
    QWidget* Viewport() const { return View->findChild<QTreeWidget*>()->viewport(); }
    // A point on the node's text, in viewport coordinates.
    QPoint OnText(const vcl::TTreeNode* node) const
    {
        const vcl::TRect r = node->DisplayRect(true);
        return Viewport()->mapFrom(View.get(), QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    }
    QPoint OnButton(const vcl::TTreeNode* node) const
    {
        const vcl::TRect r = node->DisplayRect(true);
        return Viewport()->mapFrom(View.get(), QPoint(1, (r.Top + r.Bottom) / 2)) + QPoint(View->Indent() * node->Level() + View->Indent() / 2, 0);
    }

    std::unique_ptr<vcl::TCustomTreeView> View;
    QStringList Reports;
};
