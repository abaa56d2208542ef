#include "platform/ui/ComboBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

namespace vcl {

namespace {

// A combo box that tells its owner before its list opens.
class TDropDownComboBox : public QComboBox {
public:
    TDropDownComboBox(QWidget* parent, std::function<void()> beforePopup)
        : QComboBox(parent), FBeforePopup(std::move(beforePopup))
    {
    }

    void showPopup() override
    {
        FBeforePopup();
        QComboBox::showPopup();
    }

private:
    std::function<void()> FBeforePopup;
};

} // namespace

VCL_DEFINE_CLASS(TCustomComboBox, "TCustomComboBox")

TCustomComboBox::TCustomComboBox(TComponent* owner)
    : TCustomControl(owner), FCombo(new TDropDownComboBox(this, [this] { DropDown(); }))
{
    setFocusProxy(FCombo);
    resize(145, 21);
    // Qt would add what the user types as a new item.
    FCombo->setInsertPolicy(QComboBox::NoInsert);
    FCombo->setEditable(true);
    PrepareLineEdit();
    FItems.OnChange = [this](TObject*) { ItemsChanged(); };
    connect(FCombo, &QComboBox::activated, this, [this] { Change(); });
}

TCustomComboBox::~TCustomComboBox()
{
    DestroyComponents();
}

int TCustomComboBox::ItemIndex() const
{
    // Typing into the field leaves the list without a chosen item.
    const int index = FCombo->currentIndex();
    if (index >= 0 && FCombo->isEditable() && FCombo->currentText() != FCombo->itemText(index))
        return -1;
    return index;
}

void TCustomComboBox::SetItemIndex(int index)
{
    const QSignalBlocker blocker(FCombo);
    FCombo->setCurrentIndex(index >= 0 && index < FCombo->count() ? index : -1);
    if (FCombo->currentIndex() < 0 && FCombo->isEditable())
        FCombo->setEditText(QString());
}

void TCustomComboBox::SetStyle(TComboBoxStyle style)
{
    if (style == FStyle)
        return;
    FStyle = style;
    const QSignalBlocker blocker(FCombo);
    FCombo->setEditable(style != TComboBoxStyle::csDropDownList);
    PrepareLineEdit();
}

QString TCustomComboBox::Text() const
{
    return FCombo->currentText();
}

void TCustomComboBox::SetText(const QString& text)
{
    const QSignalBlocker blocker(FCombo);
    if (FCombo->isEditable())
        FCombo->setEditText(text);
    else
        FCombo->setCurrentIndex(FCombo->findText(text, Qt::MatchExactly));
}

int TCustomComboBox::DropDownCount() const
{
    return FCombo->maxVisibleItems();
}

void TCustomComboBox::SetDropDownCount(int count)
{
    FCombo->setMaxVisibleItems(count);
}

void TCustomComboBox::DropDown()
{
    if (OnDropDown)
        OnDropDown(this);
}

QLineEdit* TCustomComboBox::LineEdit() const
{
    return FCombo->lineEdit();
}

void TCustomComboBox::Change()
{
    if (OnChange)
        OnChange(this);
}

void TCustomComboBox::resizeEvent(QResizeEvent* event)
{
    TCustomControl::resizeEvent(event);
    FCombo->setGeometry(rect());
}

void TCustomComboBox::ItemsChanged()
{
    const QSignalBlocker blocker(FCombo);
    const int index = FCombo->currentIndex();
    const QString text = FCombo->currentText();
    FCombo->clear();
    for (int i = 0; i < FItems.Count(); ++i)
        FCombo->addItem(FItems.Strings(i));
    FCombo->setCurrentIndex(index < FCombo->count() ? index : -1);
    if (FCombo->isEditable())
        FCombo->setEditText(text);
}

void TCustomComboBox::PrepareLineEdit()
{
    QLineEdit* edit = FCombo->lineEdit();
    if (!edit)
        return;
    ApplyMaxLength();
    disconnect(edit, &QLineEdit::textEdited, this, nullptr);
    connect(edit, &QLineEdit::textEdited, this, [this] { Change(); });
}

VCL_DEFINE_CLASS(TComboBox, "TComboBox")

} // namespace vcl
