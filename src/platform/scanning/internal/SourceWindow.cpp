/*
 * Builds a window of editors from the option descriptors of an open device and keeps both in step.
 * A change in an editor goes through SetValue to the device, after which Refresh reads the options
 * back into the editors. The scan and close buttons do no scanning or closing themselves: Notify
 * posts a message to the parent window, and the application acts on it. The window refers to the
 * source without owning it, so it must be destroyed first.
 */
#include "platform/scanning/internal/SourceWindow.h"

#include "platform/ui/PostMessage.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QWindow>

#include <vector>

namespace vcl::scanning {

namespace {

// Options of several words, such as tables, get no editor, since the number editors hold one word.
bool IsSingleValue(const SANE_Option_Descriptor& d)
{
    return d.type == SANE_TYPE_STRING || d.type == SANE_TYPE_BUTTON || d.size == static_cast<SANE_Int>(sizeof(SANE_Word));
}

double ToNumber(const SANE_Option_Descriptor& d, SANE_Word word)
{
    return d.type == SANE_TYPE_FIXED ? SANE_UNFIX(word) : word;
}

QString Text(SANE_String_Const text)
{
    return text ? QString::fromUtf8(text) : QString();
}

} // namespace

TSourceWindow::TSourceWindow(TSaneSource& source, const QString& title, HWND parent, TW_UINT32 sourceId)
    : QWidget(nullptr, Qt::Window), FSource(source), FParent(parent), FSourceId(sourceId)
{
    setObjectName(QStringLiteral("SourceWindow"));
    // The manager owns the window through a unique_ptr, so Qt must not delete it on closing.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* options = new QWidget(scroll);
    auto* form = new QFormLayout(options);
    const TSaneCalls& calls = FSource.Calls();
    // Option 0 is SANE's option count and gets no editor; a null descriptor ends the list.
    for (int i = 1;; ++i) {
        const SANE_Option_Descriptor* d = calls.get_option_descriptor(FSource.Handle(), i);
        if (!d)
            break;
        if (d->type == SANE_TYPE_GROUP) {
            // Escaped because the label is rich text: a "<" or "&" in the device's title would
            // otherwise be read as markup.
            auto* heading = new QLabel(QStringLiteral("<b>%1</b>").arg(Text(d->title).toHtmlEscaped()), options);
            form->addRow(heading);
        } else if (IsSingleValue(*d) && d->name && *d->name) {
            QWidget* editor = MakeEditor(i, *d);
            editor->setObjectName(QString::fromUtf8(d->name));
            editor->setToolTip(Text(d->desc));
            // The option number is kept with the widget, so that Refresh can ask for the
            // descriptor again.
            FEditors.push_back({i, editor});
            // A check box or button carries its own title across the row.
            if (d->type == SANE_TYPE_BUTTON || d->type == SANE_TYPE_BOOL)
                form->addRow(editor);
            else
                form->addRow(Text(d->title), editor);
        }
    }
    scroll->setWidget(options);
    layout->addWidget(scroll);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    auto* scan = new QPushButton(QStringLiteral("スキャン"), this);
    scan->setObjectName(QStringLiteral("Scan"));
    scan->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setObjectName(QStringLiteral("Close"));
    buttons->addWidget(scan);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(scan, &QPushButton::clicked, this, [this] { Notify(MSG_XFERREADY); });
    connect(close, &QPushButton::clicked, this, [this] { Notify(MSG_CLOSEDSREQ); });
    // Gives the editors the device's present values before the window is seen.
    Refresh();
    resize(480, 560);
    // The window belongs to the modal window it comes up under (the acquisition dialog), else
    // to its parent's: a window of its own would be blocked by the modal one.
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner)
        owner = FindWidget(parent);
    if (owner && owner->window()->windowHandle()) {
        // Called for its effect: it creates the native window, without which windowHandle() would
        // be null.
        winId();
        windowHandle()->setTransientParent(owner->window()->windowHandle());
    }
}

// The order of the tests matters: a string or number with a list of choices becomes a combo box
// before the plain text and number editors are considered. The device sees a change only through
// SetValue.
QWidget* TSourceWindow::MakeEditor(int option, const SANE_Option_Descriptor& d)
{
    if (d.type == SANE_TYPE_BUTTON) {
        auto* button = new QPushButton(Text(d.title), this);
        connect(button, &QPushButton::clicked, this, [this, option] { SetValue(option, nullptr); });
        return button;
    }
    if (d.type == SANE_TYPE_BOOL) {
        auto* box = new QCheckBox(Text(d.title), this);
        connect(box, &QCheckBox::toggled, this, [this, option](bool on) {
            SANE_Word value = on ? SANE_TRUE : SANE_FALSE;
            SetValue(option, &value);
        });
        return box;
    }
    if (d.constraint_type == SANE_CONSTRAINT_STRING_LIST || d.constraint_type == SANE_CONSTRAINT_WORD_LIST) {
        auto* combo = new QComboBox(this);
        // Long choices do not widen the window.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(12);
        // A string list ends with a null pointer, while a word list starts with its length: {3,
        // 75, 150, 300} gives three items. Each item keeps the raw value as its data, so a
        // fixed-point choice loses nothing by being shown as text.
        if (d.constraint_type == SANE_CONSTRAINT_STRING_LIST)
            for (const SANE_String_Const* s = d.constraint.string_list; *s; ++s)
                combo->addItem(Text(*s), QByteArray(*s));
        else
            for (SANE_Int k = 1; k <= d.constraint.word_list[0]; ++k)
                combo->addItem(QString::number(ToNumber(d, d.constraint.word_list[k])), d.constraint.word_list[k]);
        const bool text = d.type == SANE_TYPE_STRING;
        // This signal comes only from a choice by the user, not from setCurrentIndex.
        connect(combo, &QComboBox::activated, this, [this, option, combo, text](int index) {
            if (text) {
                QByteArray value = combo->itemData(index).toByteArray();
                SetValue(option, value.data());
            } else {
                SANE_Word value = combo->itemData(index).toInt();
                SetValue(option, &value);
            }
        });
        return combo;
    }
    if (d.type == SANE_TYPE_STRING) {
        auto* edit = new QLineEdit(this);
        connect(edit, &QLineEdit::editingFinished, this, [this, option, edit] {
            QByteArray value = edit->text().toUtf8();
            SetValue(option, value.data());
        });
        return edit;
    }
    auto* spin = new QDoubleSpinBox(this);
    spin->setDecimals(d.type == SANE_TYPE_FIXED ? 1 : 0);
    // Without this, typing 300 would send 3, 30 and 300 to the device in turn.
    spin->setKeyboardTracking(false);
    if (d.constraint_type == SANE_CONSTRAINT_RANGE) {
        spin->setRange(ToNumber(d, d.constraint.range->min), ToNumber(d, d.constraint.range->max));
        // A quant of 0 means that the range has no step, and the spin box keeps its own.
        if (d.constraint.range->quant)
            spin->setSingleStep(ToNumber(d, d.constraint.range->quant));
    } else {
        // The spin box's default range ends at 99.99 and would clamp larger values.
        spin->setRange(-1e9, 1e9);
    }
    const bool fixed = d.type == SANE_TYPE_FIXED;
    connect(spin, &QDoubleSpinBox::valueChanged, this, [this, option, fixed](double number) {
        // SANE's fixed-point numbers have 16 fractional bits, so 1.5 is sent as 98304.
        SANE_Word value = fixed ? SANE_FIX(number) : static_cast<SANE_Word>(number);
        SetValue(option, &value);
    });
    return spin;
}

void TSourceWindow::SetValue(int option, void* value)
{
    SANE_Int info = 0;
    FSource.Calls().control_option(FSource.Handle(), option, value ? SANE_ACTION_SET_VALUE : SANE_ACTION_SET_AUTO,
                                   value, &info);
    // Setting one option can change the value or availability of others, so all are read back. An
    // editor whose value the device adjusted or refused then shows what the device really holds.
    Refresh();
}

void TSourceWindow::Refresh()
{
    const TSaneCalls& calls = FSource.Calls();
    for (const TEditor& editor : FEditors) {
        const SANE_Option_Descriptor* d = calls.get_option_descriptor(FSource.Handle(), editor.Option);
        // Without it, putting a value into a check box or spin box would count as a user's change
        // and call SetValue, which calls Refresh again.
        const QSignalBlocker blocker(editor.Widget);
        editor.Widget->setEnabled(SANE_OPTION_IS_ACTIVE(d->cap) && SANE_OPTION_IS_SETTABLE(d->cap));
        // A button has no value, and that of an inactive option cannot be read; such editors keep
        // what they show.
        if (d->type == SANE_TYPE_BUTTON || !SANE_OPTION_IS_ACTIVE(d->cap))
            continue;
        // The extra zero word leaves room for a terminator: a string of 10 bytes gets 3 words, or
        // 12 bytes.
        std::vector<SANE_Word> value(static_cast<size_t>(d->size) / sizeof(SANE_Word) + 1, 0);
        if (calls.control_option(FSource.Handle(), editor.Option, SANE_ACTION_GET_VALUE, value.data(), nullptr) !=
            SANE_STATUS_GOOD)
            continue;
        // A value missing from a combo box's list gives index -1, which leaves the box without a
        // selection.
        if (auto* box = qobject_cast<QCheckBox*>(editor.Widget))
            box->setChecked(value[0] == SANE_TRUE);
        else if (auto* combo = qobject_cast<QComboBox*>(editor.Widget))
            combo->setCurrentIndex(d->type == SANE_TYPE_STRING
                                       ? combo->findData(QByteArray(reinterpret_cast<const char*>(value.data())))
                                       : combo->findData(value[0]));
        else if (auto* edit = qobject_cast<QLineEdit*>(editor.Widget))
            edit->setText(QString::fromUtf8(reinterpret_cast<const char*>(value.data())));
        else if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor.Widget))
            spin->setValue(ToNumber(*d, value[0]));
    }
}

void TSourceWindow::Notify(TW_UINT16 message) const
{
    // ProcessEvent compares wParam with the open source's Id and hands lParam to the application
    // as the message.
    PostMessage(FParent, SourceNoticeMessage, FSourceId, message);
}

void TSourceWindow::closeEvent(QCloseEvent* event)
{
    // The application closes the source when it takes the request.
    event->ignore();
    // Closing from the title bar thus takes the same way as the close button, and the window stays
    // up until the source is disabled.
    Notify(MSG_CLOSEDSREQ);
}

} // namespace vcl::scanning
