/*
 * Drives the movie picker: opens the movie, spreads and moves the frame positions, and brings
 * packs, captions and scroll bar into line with them. FPositions holds one frame number per
 * picture, shown to the user plus one; the handlers change it and then refresh what depends on it.
 * Scrolling only raises FMoved, and ApplicationIdle does the slow grab later. FSettingScroll and
 * FSettingCount are raised while the code itself sets a control, so that its own changes are not
 * taken for the user's.
 */
#include "materials/FMPSelect.h"

#include "materials/FImageBrowser.h"
#include "materials/UAVIFrameInfo.h"

#include "controls/UImageEx.h"
#include "controls/USpinEdit.h"
#include "foundation/UAppFrame.h"
#include "imaging/UImagePack.h"
#include "imaging/UPictureEx.h"
#include "platform/graphics/Bitmap.h"
#include "platform/text/StrUtil.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/Edit.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/ScrollBar.h"

#include <QThread>

#include <algorithm>

namespace {

constexpr int GrabAttempts = 11;
constexpr int GrabPauseMs = 10;
constexpr int EmptyGrabPauseMs = 100;
constexpr int FailedFrameSide = 10;

// Shared by the pickers of one run and lost when the program ends.
int PictureCountMemoryValue = 4;

} // namespace

int TfrmMPSelect::PictureCountMemory()
{
    return PictureCountMemoryValue;
}

void TfrmMPSelect::StorePictureCountMemory(int count)
{
    PictureCountMemoryValue = count;
}

bool TfrmMPSelect::MovieOpen() const
{
    return !FMovieName.isEmpty();
}

QString TfrmMPSelect::GetMovieFileName() const
{
    // FMovieName lacks the folder, so the full name comes from FFrameInfo.
    return MovieOpen() ? FFrameInfo->FileName() : QString();
}

void TfrmMPSelect::SetPictureCount(int count)
{
    FPictureCount = count;
    // Setting the value can report a change; the flag makes PictureCountChange ignore it.
    FSettingCount = true;
    sePictureCount->SetValue(count);
    FSettingCount = false;
    // This wipes the old positions, so a caller that still needs them must copy them first.
    FPositions.assign(static_cast<size_t>(count), -1);
}

void TfrmMPSelect::SpreadPositions(int a, int b)
{
    FPositions = SpreadFramePositions(FPictureCount, a, b);
}

bool TfrmMPSelect::SetMovie(const QString& path)
{
    // The new movie is opened in a local object, so a failure leaves the current movie, its
    // positions and the scroll range untouched.
    auto info = std::make_unique<TAVIFrameInfo>();
    info->SetFileName(path);
    if (!info->Open())
        return false;
    FFrameInfo = std::move(info);
    FMovieName = vcl::ExtractFileName(path);
    FFirst = FFrameInfo->FirstFrame();
    FLast = FFrameInfo->LastFrame();
    SpreadPositions(FFirst, FLast);
    RefreshPacks();
    FSettingScroll = true;
    sbFrame->SetMin(FFirst);
    sbFrame->SetMax(FLast);
    sbFrame->SetPosition(FFirst);
    FSettingScroll = false;
    lblStartFrame->SetCaption(QString::number(FFirst + 1));
    lblEndFrame->SetCaption(QString::number(FLast + 1));
    // The scroll bar was set silently above; this one call shows its frame number and raises
    // FMoved, so the next idle call grabs the selected picture again.
    ScrollChange();
    UpdateCaptions();
    SelectThumbnail(0);
    return true;
}

void TfrmMPSelect::RefreshPacks()
{
    ipFrame->Refresh();
    ipThumbnail->Refresh();
    if (frmImageBrowser->ListView1->Items()->Count() != FPictureCount)
        frmImageBrowser->FillItems();
    RefreshPreview();
}

void TfrmMPSelect::RefreshPreview()
{
    // Without a selection the first picture counts as previewed. ApplicationIdle compares by the
    // same rule, so a missing selection does not cause a refresh at every idle call.
    FPreviewed = std::max(frmImageBrowser->GetSelectedIndex(), 0);
    ipPreview->Refresh();
    const vcl::TRect size = ipPreview->GetImageRect(0);
    lblFrameSize->SetCaption(MovieOpen() ? QString::asprintf("%d x %d", size.Right - size.Left, size.Bottom - size.Top)
                                         : QString());
}

void TfrmMPSelect::UpdateCaptions()
{
    vcl::TListItems* items = frmImageBrowser->ListView1->Items();
    // Picture 0 at frame 33 reads No.1(34). The smaller of the two counts keeps the index inside
    // both the items and FPositions.
    for (int i = 0; i < std::min(items->Count(), FPictureCount); ++i)
        items->Item(i)->SetCaption(QStringLiteral("No.%1(%2)").arg(i + 1).arg(FPositions[static_cast<size_t>(i)] + 1));
}

void TfrmMPSelect::SelectThumbnail(int index)
{
    frmImageBrowser->SetSelectedIndex(index);
}

void TfrmMPSelect::GrabFrame(TPictureEx& picture, int frame)
{
    vcl::TBitmap* bitmap = picture.Bitmap();
    // Blocks the calling thread: if every attempt stays empty, the pauses alone take 11 * (10 +
    // 100) = 1210 ms.
    for (int attempt = 0; attempt < GrabAttempts; ++attempt) {
        FFrameInfo->GetFrame(*bitmap, frame);
        QThread::msleep(GrabPauseMs);
        if (!bitmap->Empty())
            return;
        QThread::msleep(EmptyGrabPauseMs);
    }
    bitmap->SetSize(FailedFrameSide, FailedFrameSide);
}

void TfrmMPSelect::ApplicationIdle()
{
    const bool open = MovieOpen();
    for (QWidget* shown : {static_cast<QWidget*>(imgPreview), static_cast<QWidget*>(lblStartFrame),
                           static_cast<QWidget*>(lblEndFrame), static_cast<QWidget*>(lblCurrentFrame)})
        shown->setVisible(open);
    btnEvenly->setEnabled(open);
    btnInitial->setEnabled(open);
    if (FFirstIdle) {
        // Cleared before the dialog opens, so that an idle call arriving meanwhile does not ask a
        // second time.
        FFirstIdle = false;
        if (!open) {
            ChangeMovieClick();
            if (!MovieOpen()) {
                SetModalResult(vcl::mrCancel);
                return;
            }
        }
    }
    // Asked anew, because the dialog above may have opened a movie after open was read.
    gbFrames->setVisible(MovieOpen());
    edtFileName->SetText(FMovieName);
    if (FMoved) {
        // Several scroll moves between two idle calls end in a single grab, at the last position.
        FMoved = false;
        const int selected = frmImageBrowser->GetSelectedIndex();
        if (selected >= 0 && MovieOpen()) {
            FPositions[static_cast<size_t>(selected)] = sbFrame->Position();
            TPictureEx picture;
            GrabFrame(picture, FPositions[static_cast<size_t>(selected)]);
            // Only the selected picture's frame is replaced here, so moving one picture does not
            // grab the others again.
            ipFrame->PutImage(picture, selected);
            ipThumbnail->Refresh();
            UpdateCaptions();
            SelectThumbnail(selected);
            RefreshPreview();
        }
    }
    if (std::max(frmImageBrowser->GetSelectedIndex(), 0) != FPreviewed)
        RefreshPreview();
}

void TfrmMPSelect::ChangeMovieClick()
{
    // A cancelled dialog stops at the first test and shows no message.
    if (OpenDialog1->Execute() && !SetMovie(OpenDialog1->FileName()))
        InformMessage(QStringLiteral("動画シーンの取得ができませんでした。"));
}

void TfrmMPSelect::ScrollChange()
{
    if (FSettingScroll)
        return;
    lblCurrentFrame->SetCaption(QString::number(sbFrame->Position() + 1));
    FMoved = true;
}

void TfrmMPSelect::ThumbnailClick()
{
    const int selected = frmImageBrowser->GetSelectedIndex();
    if (selected < 0 || !MovieOpen())
        return;
    // Showing a picture's frame must not count as moving it, so FMoved stays as it was;
    // ScrollChange returns early and the caption is set here instead.
    FSettingScroll = true;
    sbFrame->SetPosition(FPositions[static_cast<size_t>(selected)]);
    FSettingScroll = false;
    lblCurrentFrame->SetCaption(QString::number(sbFrame->Position() + 1));
    RefreshPreview();
}

void TfrmMPSelect::ReturnToSelection()
{
    const int selected = frmImageBrowser->GetSelectedIndex();
    FSettingScroll = true;
    sbFrame->SetPosition(selected >= 0 ? FPositions[static_cast<size_t>(selected)] : sbFrame->Min());
    FSettingScroll = false;
    // Called directly, so it takes effect once even if the position did not change.
    ScrollChange();
}

void TfrmMPSelect::InitialClick()
{
    if (!MovieOpen())
        return;
    SpreadPositions(FFirst, FLast);
    RefreshPacks();
    UpdateCaptions();
    ReturnToSelection();
}

void TfrmMPSelect::EvenlyClick()
{
    if (!MovieOpen())
        return;
    // Unlike InitialClick, the ends are the present frames of the first and last pictures, and the
    // first may lie after the last.
    SpreadPositions(FPositions.front(), FPositions.back());
    RefreshPacks();
    UpdateCaptions();
    ScrollChange();
}

void TfrmMPSelect::PictureCountChange()
{
    if (FSettingCount || sePictureCount->IsInvalidValue())
        return;
    // Taken before SetPictureCount, which fills FPositions with -1.
    const std::vector<int> old = FPositions;
    const int selected = frmImageBrowser->GetSelectedIndex();
    SetPictureCount(sePictureCount->Value());
    FPositions = ResizedFramePositions(old, FPictureCount);
    RefreshPacks();
    UpdateCaptions();
    // A selection beyond the new end moves to the last picture: index 7 with 4 pictures left
    // becomes 3.
    if (selected >= 0)
        SelectThumbnail(std::min(selected, FPictureCount - 1));
    ReturnToSelection();
}
