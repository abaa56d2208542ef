#pragma once
// A shell tree view over a namespace in a temporary folder, with short settle times, and
// the ways a user reaches its nodes.

#include "ShellNamespaceFixture.h"

#include "support/ApplicationFixture.h"

#include "materials/shell/ShellTreeView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTreeWidget>

#include <memory>

class ShellTreeFixture : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        Namespace.MakeFolder(QStringLiteral("home/a/b"));
        Namespace.MakeFolder(QStringLiteral("home/c"));
        Namespace.MakeFolder(QStringLiteral("home/.hidden/inner"));
        TShellTreeView::SetWatcherSettleTimes({std::chrono::milliseconds(20), std::chrono::milliseconds(20)});
        Tree = std::make_unique<TShellTreeView>(nullptr);
        Tree->resize(300, 500);
        Tree->show();
    }
    void TearDown() override
    {
        Tree.reset();
        TShellTreeView::SetWatcherSettleTimes({});
        ApplicationFixture::TearDown();
    }

    // The texts of Node's children.
    static QStringList ChildTexts(const vcl::TTreeNode* node)
    {
        QStringList texts;
        for (int i = 0; i < node->Count(); ++i)
            texts << node->Item(i)->Text();
        return texts;
    }
    // The child of Node with Text, or null.
    static vcl::TTreeNode* Child(const vcl::TTreeNode* node, const QString& text)
    {
        for (int i = 0; node && i < node->Count(); ++i)
            if (node->Item(i)->Text() == text)
                return node->Item(i);
        return nullptr;
    }
    vcl::TTreeNode* Root() const { return Tree->Items()->GetFirstNode(); }
    vcl::TTreeNode* Home() const { return Child(Root(), QStringLiteral("ホーム")); }
    // The middle of Node's text, in the tree's client coordinates.
    static QPoint OnText(const vcl::TTreeNode* node)
    {
        const vcl::TRect r = node->DisplayRect(true);
        return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
    QWidget* Viewport() const { return Tree->findChild<QTreeWidget*>()->viewport(); }
    // A mouse event at P (client coordinates) as the window system would deliver it.
    void SendMouseAt(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) const
    {
        const QPoint at = Viewport()->mapFrom(Tree.get(), p);
        QMouseEvent event(type, QPointF(at), Viewport()->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(Viewport(), &event);
    }

    TShellNamespaceFixture Namespace;
    std::unique_ptr<TShellTreeView> Tree;
};
