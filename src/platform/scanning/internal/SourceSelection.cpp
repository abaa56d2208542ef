/*
 * Shows a modal list of source titles and returns the row the user accepted, or -1. The call
 * blocks in the dialog's own event loop, so other events of the application are still handled
 * while it waits.
 */
#include "platform/scanning/internal/SourceSelection.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vcl::scanning {

int SelectSource(const QStringList& sources, int current)
{
    // Lives on the stack and owns the widgets created below, which go with it on return.
    QDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("SourceSelection"));
    dialog.setWindowTitle(QStringLiteral("ソースの選択"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("Sources"));
    list->addItems(sources);
    // An index outside the list falls back to the first row, so Enter has something to select from
    // the start.
    list->setCurrentRow(current >= 0 && current < sources.size() ? current : 0);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* select = buttons->addButton(QStringLiteral("選択"), QDialogButtonBox::AcceptRole);
    select->setObjectName(QStringLiteral("Select"));
    select->setDefault(true);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("Cancel"));
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    dialog.resize(360, 240);
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    // The items were added in order and are not sorted, so the row is also the index in the
    // caller's list.
    return list->currentRow();
}

} // namespace vcl::scanning
