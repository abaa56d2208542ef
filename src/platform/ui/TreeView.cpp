#include "platform/ui/TreeView.h"

#include "platform/ui/internal/TreeWidget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace vcl {

namespace {

// What a question event answers: True unless it is set and refuses.
bool Allowed(const TTVChangingEvent& event, TObject* sender, TTreeNode* node)
{
    bool allow = true;
    if (event)
        event(sender, node, allow);
    return allow;
}

void Report(const TTVChangedEvent& event, TObject* sender, TTreeNode* node)
{
    if (event)
        event(sender, node);
}

} // namespace

VCL_DEFINE_CLASS(TCustomTreeView, "TCustomTreeView")

TCustomTreeView::TCustomTreeView(TComponent* owner) : TCustomControl(owner), FItems(*this), FTree(new TTreeWidget(*this))
{
    resize(120, 100);
    FTree->setSelectionModel(new TTreeSelectionGate(*this, FTree->model()));
    FTree->setItemDelegate(new TTreeViewDelegate(*this));
    FTree->viewport()->installEventFilter(this);
    connect(FTree, &QTreeWidget::itemExpanded, this, &TCustomTreeView::ItemExpanded);
    connect(FTree, &QTreeWidget::itemCollapsed, this, &TCustomTreeView::ItemCollapsed);
    connect(FTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { CurrentChanged(FTree->itemFromIndex(current)); });
    connect(FTree, &QTreeWidget::itemClicked, this, [this] { Click(); });
    connect(FTree, &QTreeWidget::itemDoubleClicked, this, [this] { DblClick(); });
    FImageLink.OnChange = [this](TObject*) { ImagesChanged(); };
    SetIndent(19);
    ApplySelectionColors();
    setFocusProxy(FTree);
}

TCustomTreeView::~TCustomTreeView()
{
    FDestroying = true;
    FItems.Clear();
    DestroyComponents();
}

TTreeNode* TCustomTreeView::NodeOf(QTreeWidgetItem* item) const
{
    return item ? static_cast<TTreeNodeItem*>(item)->Node() : nullptr;
}

TTreeNode* TCustomTreeView::Selected() const
{
    return NodeOf(FTree->currentItem());
}

void TCustomTreeView::SetSelected(TTreeNode* node)
{
    if (node)
        FTree->selectionModel()->setCurrentIndex(FTree->indexFromItem(node->FItem), QItemSelectionModel::ClearAndSelect);
    else
        FTree->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
}

void TCustomTreeView::SetDropTarget(TTreeNode* node)
{
    if (node == FDropTarget)
        return;
    FDropTarget = node;
    FTree->viewport()->update();
}

TTreeNode* TCustomTreeView::GetNodeAt(int x, int y) const
{
    return NodeOf(FTree->itemAt(FTree->viewport()->mapFrom(this, QPoint(x, y))));
}

THitTests TCustomTreeView::GetHitTestInfoAt(int x, int y) const
{
    const QWidget* viewport = FTree->viewport();
    const QPoint p = viewport->mapFrom(this, QPoint(x, y));
    THitTests result;
    if (p.y() < 0)
        result.Include(THitTest::htAbove);
    if (p.y() >= viewport->height())
        result.Include(THitTest::htBelow);
    if (p.x() < 0)
        result.Include(THitTest::htToLeft);
    if (p.x() >= viewport->width())
        result.Include(THitTest::htToRight);
    if (!result.Empty())
        return result;
    const TTreeNode* node = NodeOf(FTree->itemAt(p));
    if (node == nullptr)
        return THitTests{THitTest::htNowhere};
    const TNodeParts parts = ItemParts(node);
    const QRect row = FTree->visualItemRect(node->FItem);
    if (p.x() < row.left()) {
        // The last step of the indentation holds the expand button.
        const bool hasButton = node->HasChildren() || node->Count() > 0;
        const bool lastStep = p.x() >= row.left() - FTree->indentation();
        result.Include(hasButton && lastStep ? THitTest::htOnButton : THitTest::htOnIndent);
    } else if (parts.CheckBox.contains(p)) {
        result.Include(THitTest::htOnStateIcon);
        result.Include(THitTest::htOnItem);
    } else if (parts.Picture.contains(p)) {
        result.Include(THitTest::htOnIcon);
        result.Include(THitTest::htOnItem);
    } else if (parts.Text.contains(p)) {
        result.Include(THitTest::htOnLabel);
        result.Include(THitTest::htOnItem);
    } else {
        result.Include(THitTest::htOnRight);
    }
    return result;
}

TCustomTreeView::TNodeParts TCustomTreeView::ItemParts(const TTreeNode* node) const
{
    QStyleOptionViewItem option;
    option.initFrom(FTree);
    option.rect = FTree->visualItemRect(node->FItem);
    option.font = FTree->font();
    option.fontMetrics = QFontMetrics(option.font);
    const QModelIndex index = FTree->indexFromItem(node->FItem);
    static_cast<const TTreeViewDelegate*>(FTree->itemDelegate())->initStyleOption(&option, index);
    const QStyle* style = FTree->style();
    TNodeParts parts;
    if (option.features & QStyleOptionViewItem::HasCheckIndicator)
        parts.CheckBox = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, FTree);
    if (option.features & QStyleOptionViewItem::HasDecoration)
        parts.Picture = style->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, FTree);
    const QRect textArea = style->subElementRect(QStyle::SE_ItemViewItemText, &option, FTree);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, FTree) + 1;
    parts.Text = QRect(textArea.left(), textArea.top(),
                       std::min(textArea.width(), option.fontMetrics.horizontalAdvance(node->Text()) + 2 * margin), textArea.height());
    return parts;
}

TRect TCustomTreeView::NodeRect(const TTreeNode* node, bool textOnly) const
{
    QRect r = FTree->visualItemRect(node->FItem);
    if (r.isEmpty())
        return TRect{};
    if (textOnly) {
        r = ItemParts(node).Text;
    } else {
        r.setLeft(0);
        r.setRight(FTree->viewport()->width() - 1);
    }
    r.translate(FTree->viewport()->mapTo(this, QPoint(0, 0)));
    return TRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

bool TCustomTreeView::IsEditing() const
{
    return FTree->Editing();
}

void TCustomTreeView::SetImages(TImageList* images)
{
    if (ChangeImageList(*this, FImageLink, FImages, images))
        ImagesChanged();
}

void TCustomTreeView::ImagesChanged()
{
    FPictures.clear();
    if (FImages)
        FTree->setIconSize(QSize(FImages->Width(), FImages->Height()));
    FTree->viewport()->update();
}

QPixmap TCustomTreeView::Picture(int index, bool faded) const
{
    if (FImages == nullptr || index < 0 || index >= FImages->Count())
        return QPixmap();
    const int key = index * 2 + (faded ? 1 : 0);
    const auto found = FPictures.find(key);
    if (found != FPictures.end())
        return found->second;
    QImage image = FImages->Image(index);
    if (faded) {
        QImage faint(image.size(), QImage::Format_ARGB32_Premultiplied);
        faint.fill(Qt::transparent);
        QPainter painter(&faint);
        painter.setOpacity(0.5);
        painter.drawImage(0, 0, image);
        painter.end();
        image = faint;
    }
    return FPictures[key] = QPixmap::fromImage(image);
}

void TCustomTreeView::SetCheckboxes(bool checkboxes)
{
    if (checkboxes == FCheckboxes)
        return;
    FCheckboxes = checkboxes;
    for (TTreeNode* node = FItems.GetFirstNode(); node; node = node->GetNext())
        node->FItem->ShowCheckBox(checkboxes);
}

void TCustomTreeView::SetReadOnly(bool readOnly)
{
    FReadOnly = readOnly;
    FTree->setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                                    : QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
}

void TCustomTreeView::SetHideSelection(bool hideSelection)
{
    FHideSelection = hideSelection;
    ApplySelectionColors();
}

void TCustomTreeView::ApplySelectionColors()
{
    QPalette palette = QApplication::palette(FTree);
    if (FHideSelection) {
        palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Inactive, QPalette::Base));
        palette.setColor(QPalette::Inactive, QPalette::HighlightedText, palette.color(QPalette::Inactive, QPalette::Text));
    } else {
        palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
        palette.setColor(QPalette::Inactive, QPalette::HighlightedText, palette.color(QPalette::Active, QPalette::HighlightedText));
    }
    FTree->setPalette(palette);
}

int TCustomTreeView::Indent() const
{
    return FTree->indentation();
}

void TCustomTreeView::SetIndent(int indent)
{
    FTree->setIndentation(indent);
}

int TCustomTreeView::RowHeight() const
{
    const QTreeWidgetItem* first = FTree->topLevelItem(0);
    const int height = first ? FTree->visualItemRect(first).height() : 0;
    return height > 0 ? height : FTree->fontMetrics().height();
}

void TCustomTreeView::ScrollLines(int rows, int columns)
{
    QScrollBar* vertical = FTree->verticalScrollBar();
    vertical->setValue(vertical->value() + rows * (FTree->verticalScrollMode() == QAbstractItemView::ScrollPerItem ? 1 : RowHeight()));
    QScrollBar* horizontal = FTree->horizontalScrollBar();
    horizontal->setValue(horizontal->value() + columns * horizontal->singleStep());
}

// ---------------------------------------------------------------------------------------
// Expansion and selection

void TCustomTreeView::SetNodeExpanded(TTreeNode* node, bool expanded)
{
    if (expanded == node->Expanded())
        return;
    if (expanded ? !CanExpand(node) : !CanCollapse(node))
        return;
    if (expanded && node->Count() == 0)
        return;
    ++FInternal;
    node->FItem->setExpanded(expanded);
    --FInternal;
    if (expanded)
        Expand(node);
    else
        Collapse(node);
}

void TCustomTreeView::ItemExpanded(QTreeWidgetItem* item)
{
    if (FInternal > 0 || FDestroying)
        return;
    TTreeNode* node = NodeOf(item);
    const bool allowed = CanExpand(node) && node->Count() > 0;
    if (!allowed) {
        ++FInternal;
        item->setExpanded(false);
        --FInternal;
        return;
    }
    Expand(node);
}

void TCustomTreeView::ItemCollapsed(QTreeWidgetItem* item)
{
    if (FInternal > 0 || FDestroying)
        return;
    TTreeNode* node = NodeOf(item);
    if (CanCollapse(node)) {
        Collapse(node);
        return;
    }
    ++FInternal;
    item->setExpanded(true);
    --FInternal;
}

bool TCustomTreeView::AllowSelection(QTreeWidgetItem* item)
{
    return FInternal > 0 || FDestroying || CanChange(NodeOf(item));
}

void TCustomTreeView::CurrentChanged(QTreeWidgetItem* current)
{
    TTreeNode* node = NodeOf(current);
    if (node == FReported || FDestroying)
        return;
    FReported = node;
    if (FInternal == 0)
        Change(node);
}

void TCustomTreeView::NodeDeleting(TTreeNode* node)
{
    if (node == FDropTarget)
        FDropTarget = nullptr;
    if (node == FReported)
        FReported = nullptr;
    if (node == FChanged)
        FChanged = nullptr;
    Delete(node);
}

bool TCustomTreeView::CanChange(TTreeNode* node)
{
    return Allowed(OnChanging, this, node);
}

void TCustomTreeView::Change(TTreeNode* node)
{
    if (FAutoExpand) {
        CollapseLeftNodes(node);
        ExpandPath(node);
    }
    FChanged = node;
    Report(OnChange, this, node);
}

void TCustomTreeView::CollapseLeftNodes(const TTreeNode* node)
{
    // A node whose row is leaving already (the selection moves as rows go) stays as it is.
    for (TTreeNode* left = FChanged; left && left != node && !(node && node->HasAsParent(left)); left = left->Parent())
        if (left->FItem->treeWidget())
            left->SetExpanded(false);
}

void TCustomTreeView::ExpandPath(TTreeNode* node)
{
    if (node == nullptr)
        return;
    ExpandPath(node->Parent());
    node->SetExpanded(true);
}

bool TCustomTreeView::CanExpand(TTreeNode* node)
{
    return Allowed(OnExpanding, this, node);
}

void TCustomTreeView::Expand(TTreeNode* node)
{
    Report(OnExpanded, this, node);
}

bool TCustomTreeView::CanCollapse(TTreeNode* node)
{
    return Allowed(OnCollapsing, this, node);
}

void TCustomTreeView::Collapse(TTreeNode* node)
{
    Report(OnCollapsed, this, node);
}

bool TCustomTreeView::CanEdit(TTreeNode* node)
{
    return !FReadOnly && Allowed(OnEditing, this, node);
}

void TCustomTreeView::Edit(TTreeNode* node, QString& text)
{
    if (OnEdited)
        OnEdited(this, node, text);
}

void TCustomTreeView::Delete(TTreeNode* node)
{
    Report(OnDeletion, this, node);
}

// ---------------------------------------------------------------------------------------

bool TCustomTreeView::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (watched != FTree->viewport()
        || (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease))
        return TCustomControl::eventFilter(watched, event);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint p = FTree->viewport()->mapTo(this, mouse->position().toPoint());
    const TShiftState shift = ShiftStateOf(mouse->modifiers(), mouse->buttons());
    TMouseButton button = TMouseButton::mbLeft;
    if (type == QEvent::MouseMove)
        MouseMove(shift, p.x(), p.y());
    else if (MouseButtonOf(mouse->button(), button) && type == QEvent::MouseButtonPress)
        MouseDown(button, shift, p.x(), p.y());
    else if (MouseButtonOf(mouse->button(), button))
        MouseUp(button, shift, p.x(), p.y());
    return TCustomControl::eventFilter(watched, event);
}

void TCustomTreeView::resizeEvent(QResizeEvent* event)
{
    TCustomControl::resizeEvent(event);
    FTree->setGeometry(rect());
}

} // namespace vcl
