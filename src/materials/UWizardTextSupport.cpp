/*
 * Lets the user fill in a label's wizard texts through a column of input controls. Collect gathers
 * the texts by caption, BuildControls makes a row for each, ReadControls takes the input back and
 * Apply writes it into the document, in that order. FInfos is the shared state: an info's position
 * in it is the tag of its controls, and its occurrences say where the text sits in the document.
 * FillFromAlbum changes just the controls, so ReadControls has to follow it before Apply sees the
 * new text.
 */
#include "materials/UWizardTextSupport.h"

#include "albums/UAlbumInfo.h"

#include "document/draw/UDOInterfaces.h"
#include "document/draw/UDOList.h"
#include "document/draw/UDOUtil.h"
#include "document/label/ULabelData.h"
#include "document/objects/ULOText.h"

#include "foundation/USupportUtil.h"

#include "platform/core/StringList.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Label.h"
#include "platform/ui/Memo.h"
#include "platform/ui/ScrollBox.h"

#include <QFontInfo>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTextDocument>

#include <cstdlib>
#include <functional>

namespace {

// The caption of Obj when it is a wizard text offered for input; empty otherwise.
QString InputCaption(TDrawObject* obj)
{
    // Collect and Apply cast an object to TLOText without a check of their own once its caption is
    // not empty; this test is what allows it.
    if (!dynamic_cast<TLOText*>(obj))
        return {};
    const vcl::TIntf<IDOWizardInput> input = GetCapability<IDOWizardInput>(obj);
    return input && input->GetwizInputEnable() ? input->GetwizInputCaption() : QString();
}

template <class TControlClass>
TControlClass* FindSkeleton(vcl::TScrollBox& box, const QString& name)
{
    // Both class and name must match, the name in any case; the first such child wins.
    for (QObject* child : box.children())
        if (auto* control = dynamic_cast<TControlClass*>(child); control && control->Name().compare(name, Qt::CaseInsensitive) == 0)
            return control;
    return nullptr;
}

// The controls of the box in child order.
std::vector<vcl::TCustomControl*> BoxControls(vcl::TScrollBox& box)
{
    std::vector<vcl::TCustomControl*> controls;
    for (QObject* child : box.children())
        if (auto* control = dynamic_cast<vcl::TCustomControl*>(child))
            controls.push_back(control);
    return controls;
}

// The lines joined by line breaks, without one after the last.
QString JoinLines(const vcl::TStrings& lines)
{
    QStringList joined;
    for (int i = 0; i < lines.Count(); ++i)
        joined << lines.Strings(i);
    return joined.join(QStringLiteral("\r\n"));
}

// What the published properties leave out of a skeleton's copy: its place, size and font.
void CopyGeometry(const QWidget& skeleton, QWidget& control)
{
    control.setGeometry(skeleton.geometry());
    control.setFont(skeleton.font());
}

int FontHeight(const QWidget& widget)
{
    // QFontInfo gives the pixel size of the font really in use, also where the font was set in
    // points and QFont itself would answer -1.
    return std::abs(QFontInfo(widget.font()).pixelSize());
}

// The top of the memo's formatting rectangle: its frame and the document's margin.
int FormattingTop(const vcl::TMemo& memo)
{
    return memo.Editor()->frameWidth() + static_cast<int>(memo.Editor()->document()->documentMargin());
}

} // namespace

// Deleting a control also takes it out of its parent, so the rows vanish from the box together
// with their infos.
TWizardTextInfo::~TWizardTextInfo()
{
    delete LabelControl;
    delete EditControl;
}

std::vector<int> WizardFaces(const TLabelData& document, TWizardFaces faces)
{
    // The current face is returned whether or not it has data; ForEachFaceWithData sorts that out.
    if (faces == TWizardFaces::wfCurrent)
        return {document.CurrentLabelNo()};
    std::vector<int> all;
    // Without paper information there are no faces, and callers do nothing.
    const int count = document.GetPaperInfo() ? document.GetPaperInfo()->GetFaceCount() : 0;
    for (int n = 0; n < count; ++n)
        all.push_back(n);
    return all;
}

namespace {

// Runs Visit on the objects of every face concerned that has data, bottom-most first; they
// are freed afterwards.
void ForEachFaceWithData(TLabelData& document, TWizardFaces faces, const std::function<void(int, TDOList&)>& visit)
{
    for (int face : WizardFaces(document, faces)) {
        if (!document.FaceHasData(face))
            continue;
        TDOList objects;
        // Frees the objects even when Visit throws. Visitors must not keep pointers to them, which
        // is why occurrences hold a face and an index.
        const auto freeObjects = qScopeGuard([&objects] { objects.FreeObjects(); });
        document.ReadFace(face, objects);
        visit(face, objects);
    }
}

} // namespace

TWizardTextSupport::TWizardTextSupport() = default;
TWizardTextSupport::~TWizardTextSupport() = default;

TWizardTextInfo* TWizardTextSupport::Find(const QString& caption) const
{
    // Captions are compared exactly, so two that differ in case get rows of their own.
    for (const auto& info : FInfos)
        if (info->Caption == caption)
            return info.get();
    return nullptr;
}

void TWizardTextSupport::Collect(TLabelData& document, TWizardFaces faces)
{
    ForEachFaceWithData(document, faces, [this](int face, TDOList& objects) {
        // Counting down from the end takes the top-most object first, which sets the order of the
        // rows.
        for (int index = objects.Count() - 1; index >= 0; --index) {
            const QString caption = InputCaption(objects.Items(index));
            if (caption.isEmpty())
                continue;
            // Texts with the same caption share one info and so one row; the first one met
            // supplies the text and the line count.
            TWizardTextInfo* info = Find(caption);
            if (!info) {
                const vcl::TStrings& lines = *static_cast<TLOText*>(objects.Items(index))->Text();
                FInfos.push_back(std::make_unique<TWizardTextInfo>());
                info = FInfos.back().get();
                info->Caption = caption;
                info->LineCount = lines.Count();
                info->Text = lines.Count() == 1 ? lines.Strings(0) : JoinLines(lines);
            }
            // The index counts in the order ReadFace delivers, which Apply relies on when it reads
            // the face again.
            info->Occurrences.push_back({face, index});
        }
    });
}

void TWizardTextSupport::BuildControls(vcl::TScrollBox& box)
{
    auto* labelSkeleton = FindSkeleton<vcl::TLabel>(box, QStringLiteral("lblSkeleton"));
    auto* editSkeleton = FindSkeleton<vcl::TEdit>(box, QStringLiteral("edtSkeleton"));
    auto* memoSkeleton = FindSkeleton<vcl::TMemo>(box, QStringLiteral("memoSkeleton"));
    // All three skeletons are needed; if one is missing, no row is built.
    if (!labelSkeleton || !editSkeleton || !memoSkeleton)
        return;
    vcl::TComponent* owner = box.Owner();
    int y = labelSkeleton->Top();
    for (int i = 0; i < Count(); ++i) {
        TWizardTextInfo& info = *FInfos[static_cast<size_t>(i)];
        auto* label = new vcl::TLabel(owner);
        label->setParent(&box);
        CopyPublishedProperties(labelSkeleton, label);
        CopyGeometry(*labelSkeleton, *label);
        // A copy without a name cannot be mistaken for the skeleton by FindSkeleton.
        label->SetName(QString());
        label->SetCaption(info.Caption);
        // Two pixels lower than the input beside it.
        label->move(label->Left(), y + 2);
        label->SetVisible(true);
        // The tag is the info's index, by which ReadControls and SetControlsText find their way
        // back.
        label->SetTag(i);
        info.LabelControl = label;
        int rowHeight = 0;
        // A text of no lines gets a single-line edit as well.
        if (info.LineCount < 2) {
            auto* edit = new vcl::TEdit(owner);
            edit->setParent(&box);
            CopyPublishedProperties(editSkeleton, edit);
            CopyGeometry(*editSkeleton, *edit);
            edit->SetName(QString());
            // The handlers are taken over one by one from the skeleton, so that the copy reacts as
            // it would.
            edit->OnEnter = editSkeleton->OnEnter;
            edit->OnExit = editSkeleton->OnExit;
            edit->OnKeyDown = editSkeleton->OnKeyDown;
            edit->SetText(info.Text);
            edit->move(edit->Left(), y);
            edit->SetVisible(true);
            edit->SetTag(i);
            info.EditControl = edit;
            // Half the edit's height is left as a gap: an edit of 20 makes a row of 30.
            rowHeight = edit->Height() * 3 / 2;
        } else {
            auto* memo = new vcl::TMemo(owner);
            memo->setParent(&box);
            CopyPublishedProperties(memoSkeleton, memo);
            CopyGeometry(*memoSkeleton, *memo);
            memo->SetName(QString());
            memo->OnEnter = memoSkeleton->OnEnter;
            memo->OnExit = memoSkeleton->OnExit;
            memo->SetText(info.Text);
            const int fontHeight = FontHeight(*memo);
            const int lines = memo->Lines()->Count();
            // The client height is the box's less its frame (the memo is not laid out yet).
            const int clientHeight = memo->Height() - 2 * memo->Editor()->frameWidth();
            // Room for the lines and one more, plus frame and margins. With font height 12, 3
            // lines, frame 1, margin 4 and a memo 100 high, the client height is 98 and the result
            // 48 + 100 + 10 - 98 = 60; the skeleton's own height cancels out.
            memo->resize(memo->Width(), fontHeight * (lines + 1) + memo->Height() + 2 * FormattingTop(*memo) - clientHeight);
            memo->move(memo->Left(), y);
            memo->SetVisible(true);
            memo->SetTag(i);
            info.EditControl = memo;
            // The gap is three quarters of the font height: 60 + 9 = 69 in the example above.
            rowHeight = memo->Height() + fontHeight * 3 / 4;
        }
        y += rowHeight;
    }
}

void TWizardTextSupport::ReadControls(vcl::TScrollBox& box)
{
    for (vcl::TCustomControl* control : BoxControls(box)) {
        const int tag = control->Tag();
        // Tags outside the list belong to controls that are not part of a row.
        if (tag < 0 || tag >= Count())
            continue;
        TWizardTextInfo& info = *FInfos[static_cast<size_t>(tag)];
        // The row's label has the same tag but is neither edit nor memo, so it is passed over.
        if (auto* edit = dynamic_cast<vcl::TEdit*>(control)) {
            info.Text = edit->Text();
            info.LineCount = 1;
        } else if (auto* memo = dynamic_cast<vcl::TMemo*>(control)) {
            info.Text = JoinLines(*memo->Lines());
            info.LineCount = memo->Lines()->Count();
        }
    }
}

void TWizardTextSupport::Apply(TLabelData& document, TWizardFaces faces)
{
    ForEachFaceWithData(document, faces, [this, &document](int face, TDOList& objects) {
        for (const auto& info : FInfos) {
            // Splits the text into lines again, the reverse of JoinLines.
            vcl::TStringList lines;
            lines.SetText(info->Text);
            for (const TWizardTextOccurrence& occurrence : info->Occurrences) {
                // An index past the end means the face now has fewer objects than when it was
                // collected.
                if (occurrence.Face != face || occurrence.Index >= objects.Count())
                    continue;
                TDrawObject* obj = objects.Items(occurrence.Index);
                // The caption is checked again, so that an object which has since taken this place
                // does not receive a text meant for another.
                if (InputCaption(obj) == info->Caption)
                    static_cast<TLOText*>(obj)->SetText(&lines);
            }
        }
        // Reversed after the texts are set, because the occurrences count in the order read, while
        // WriteFace is given the opposite one.
        ReverseObjectList(objects);
        document.WriteFace(face, objects);
    });
}

void TWizardTextSupport::SetControlsText(vcl::TScrollBox& box, int index, const QString& text) const
{
    for (vcl::TCustomControl* control : BoxControls(box)) {
        if (control->Tag() != index)
            continue;
        // The label with this tag matches neither class and keeps its caption.
        if (auto* edit = dynamic_cast<vcl::TEdit*>(control))
            edit->SetText(text);
        else if (auto* memo = dynamic_cast<vcl::TMemo*>(control))
            memo->SetText(text);
    }
}

void TWizardTextSupport::FillFromAlbum(const TAlbumInfo& album, vcl::TScrollBox& box)
{
    // An album without tracks changes nothing, not even title and artist.
    if (album.TrackCount() == 0)
        return;
    TASOptRec options;
    InitASOptRec(options);
    options.Items = aiNumber | aiTitle | aiArtist | aiTime | aiAlbum;
    options.Separator = QStringLiteral(" ");
    options.OrderType = 0;
    std::vector<int> trackInputs;
    for (int i = 0; i < Count(); ++i) {
        const QString& caption = FInfos[static_cast<size_t>(i)]->Caption;
        if (caption == QStringLiteral("タイトル"))
            SetControlsText(box, i, album.Title());
        else if (caption == QStringLiteral("アーティスト名"))
            SetControlsText(box, i, album.Artist());
        // A prefix is enough here, so numbered captions count as track inputs too, in row order.
        if (caption.startsWith(QStringLiteral("曲名"), Qt::CaseInsensitive))
            trackInputs.push_back(i);
    }
    QStringList lines;
    FormatAlbumText(album, lines, options);
    const int n = static_cast<int>(trackInputs.size());
    const int l = static_cast<int>(lines.size());
    // With no track inputs the loop does not run, which also keeps the divisions by n from meeting
    // zero.
    for (int k = 0; k < n; ++k) {
        QString text;
        // Spreads l lines over n inputs in rounded, adjoining ranges, so none is lost or repeated.
        // 10 lines in 3 inputs have the bounds 0, 3, 7 and 10, giving 3, 4 and 3 lines; 2 lines in
        // 3 inputs give 1, 0 and 1.
        for (int line = (k * l + n / 2) / n; line < ((k + 1) * l + n / 2) / n; ++line) {
            QString track = lines[line];
            // Strips trailing blanks and control characters, that is, everything up to the space
            // in code order.
            while (!track.isEmpty() && track.back() <= QLatin1Char(' '))
                track.chop(1);
            text += track + QStringLiteral("\r\n");
        }
        // An input whose range is empty is set to an empty text, which clears what it held.
        SetControlsText(box, trackInputs[static_cast<size_t>(k)], text);
    }
}
