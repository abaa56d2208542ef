#include "app/PlainMessageBox.h"

#include "platform/ui/Application.h"

#include <QMessageBox>
#include <QPushButton>

vcl::TModalResult PlainMessageBox(const QString& message, const TBitBtnKinds& buttons, int defaultIndex,
                                  int cancelIndex)
{
    QMessageBox box;
    box.setWindowTitle(vcl::Application ? vcl::Application->Title() : QString());
    box.setText(message);
    std::vector<QPushButton*> pushButtons;
    for (vcl::TBitBtnKind kind : buttons)
        pushButtons.push_back(box.addButton(vcl::BitBtnKindCaption(kind), QMessageBox::ActionRole));
    const auto count = static_cast<int>(buttons.size());
    if (defaultIndex >= 0 && defaultIndex < count)
        box.setDefaultButton(pushButtons[static_cast<size_t>(defaultIndex)]);
    if (cancelIndex >= 0 && cancelIndex < count)
        box.setEscapeButton(pushButtons[static_cast<size_t>(cancelIndex)]);
    box.exec();
    for (int i = 0; i < count; ++i)
        if (box.clickedButton() == pushButtons[static_cast<size_t>(i)])
            return vcl::BitBtnKindModalResult(buttons[static_cast<size_t>(i)]);
    return cancelIndex >= 0 && cancelIndex < count
               ? vcl::BitBtnKindModalResult(buttons[static_cast<size_t>(cancelIndex)])
               : vcl::mrCancel;
}
