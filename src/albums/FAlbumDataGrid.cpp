// The album editor's track grid: its cells, their editing and the track commands.

#include "albums/FAlbumData.h"

#include "albums/FInputReplace.h"

#include "controls/UCellBorder.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/DrawGrid.h"
#include "platform/ui/Edit.h"

#include <QFontMetrics>

#include <memory>

namespace {

// RefreshGrid() divides the visible height by this to find how many rows fit.
constexpr int RowHeight = 20;
constexpr vcl::TColor SelectedColor = 0x808000;
constexpr vcl::TColor FixedColor = 0xB4B4B4;
constexpr vcl::TColor CellColor = 0xE6E6E6;
constexpr vcl::TColor LineColor = 0x808080;

// Indexed by TColumn, so both must keep the same order.
const char* const Captions[] = {"No.", "タイトル", "時間", "アーティスト", "アルバム"};

// The order also carries meaning: SetCellText() treats columns before colTitle as not editable.
enum TColumn { colNumber, colTitle, colTime, colArtist, colAlbum };

} // namespace

// Turns the grid row into a track index: row 1 is track 0. On a blank row below the tracks the
// result is TrackCount() or more, so it need not name an existing track.
int TfrmAlbumData::CurrentTrack() const
{
    return grdTrack->Row() - 1;
}

// Fits the row count and column widths to the working album and the grid's size. Call it after
// each change to the tracks, since the grid keeps no texts of its own: CellText() reads them from
// FAlbum.
void TfrmAlbumData::RefreshGrid()
{
    // Rounds up so that a partly visible row is counted too: a height of 210 gives (210 + 19) / 20
    // = 11 rows.
    const int fitting = (grdTrack->ClientHeight() + RowHeight - 1) / RowHeight;
    // The 2 stands for the caption row and at least one blank row where a new track can be typed:
    // 15 tracks need 17 rows.
    grdTrack->SetRowCount(std::max(fitting, FAlbum->TrackCount() + 2));
    const QFontMetrics metrics(grdTrack->font());
    // Number and time get fixed widths measured from sample texts in the grid's own font; the
    // other three columns share what is left.
    const int number = metrics.horizontalAdvance(QStringLiteral("x8888x"));
    const int time = metrics.horizontalAdvance(QStringLiteral("x888:888x"));
    const int rest = std::max(0, grdTrack->ClientWidth() - number - time);
    const int title = rest / 3;
    const int artist = (rest - title) / 2;
    grdTrack->SetColWidths(colNumber, number);
    grdTrack->SetColWidths(colTitle, title);
    grdTrack->SetColWidths(colTime, time);
    grdTrack->SetColWidths(colArtist, artist);
    // The album column takes the rounding remainder, so the widths add up exactly: a rest of 301
    // gives 100, 100 and 101.
    grdTrack->SetColWidths(colAlbum, rest - title - artist);
    grdTrack->update();
}

QString TfrmAlbumData::CellText(int col, int row) const
{
    if (row == 0)
        return QString::fromUtf8(Captions[col]);
    // Must come before GetItem(), because the grid has more rows than the album has tracks.
    if (row > FAlbum->TrackCount())
        return QString();
    const TTrackInfo* track = FAlbum->Tracks()->GetItem(row - 1);
    switch (col) {
    case colNumber: return QString::number(row);
    case colTitle: return track->Title();
    case colTime: return track->Time();
    case colArtist: return track->Artist();
    default: return track->Album();
    }
}

void TfrmAlbumData::SetCellText(int col, int row, const QString& text)
{
    // The captions and the track numbers are derived, so text for them is dropped.
    if (row < 1 || col < colTitle)
        return;
    // Typing into a blank row creates the tracks up to it: with 3 tracks, text on row 6 adds
    // three, and the first two of them stay blank.
    while (FAlbum->TrackCount() < row)
        FAlbum->Tracks()->Add();
    TTrackInfo* track = FAlbum->Tracks()->GetItem(row - 1);
    switch (col) {
    case colTitle: track->SetTitle(text); break;
    case colTime: track->SetTime(text); break;
    case colArtist: track->SetArtist(text); break;
    default: track->SetAlbum(text); break;
    }
    // The added tracks may have used up the blank rows, so the row count is worked out again.
    RefreshGrid();
}

void TfrmAlbumData::DrawCell(int col, int row, const vcl::TRect& rect, bool selected, bool fixed)
{
    vcl::TCanvas& canvas = *grdTrack->Canvas();
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    // Selection takes precedence over the fixed color.
    canvas.Brush()->SetColor(selected ? SelectedColor : fixed ? FixedColor : CellColor);
    canvas.FillRect(rect);
    // Cells draw only their left and top lines, so neighbors do not draw a shared line twice. The
    // outermost left and top edges stay open, and the last row closes the grid with a black line
    // below.
    TCellBorder border;
    border.LeftColor = border.TopColor = LineColor;
    if (col > 0)
        border.Flags |= ceLeft;
    if (row > 0)
        border.Flags |= ceTop;
    if (row == grdTrack->RowCount() - 1) {
        border.Flags |= ceBottom;
        border.BottomColor = vcl::clBlack;
    }
    DrawCellBorder(canvas, rect, border);

    const QString text = CellText(col, row);
    canvas.Font()->SetColor(vcl::clBlack);
    // The cell is already filled, so the text is drawn without a background of its own.
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    const int top = rect.Top + (rect.Bottom - rect.Top - canvas.TextHeight(text)) / 2;
    const int width = canvas.TextWidth(text);
    // Texts start 4 pixels in from the left, times end 4 pixels before the right edge, and
    // captions and numbers are centered: a text 40 wide in a cell 100 wide starts at 30.
    int left = rect.Left + 4;
    if (col == colNumber || row == 0)
        left = rect.Left + (rect.Right - rect.Left - width) / 2;
    else if (col == colTime)
        left = rect.Right - 4 - width;
    canvas.TextRect(rect, left, top, text);
}

void TfrmAlbumData::TrackInsert()
{
    // Cell editing ends before the tracks shift, so that the editor is not left open over a row
    // that now holds another track.
    grdTrack->SetEditorMode(false);
    FAlbum->Tracks()->Insert(CurrentTrack());
    RefreshGrid();
}

void TfrmAlbumData::TrackDelete()
{
    grdTrack->SetEditorMode(false);
    FAlbum->Tracks()->Delete(CurrentTrack());
    RefreshGrid();
}

void TfrmAlbumData::MoveTrack(int by)
{
    grdTrack->SetEditorMode(false);
    const int from = CurrentTrack();
    const int to = from + by;
    // Both places must hold tracks. Moving the first track up gives to = -1, and a blank row gives
    // a from beyond the last track; neither changes anything.
    if (from < 0 || to < 0 || to >= FAlbum->TrackCount() || from >= FAlbum->TrackCount())
        return;
    // The two tracks trade contents by way of a temporary copy, while the list's track objects
    // stay where they are.
    TTrackInfo swap;
    swap.Assign(FAlbum->Tracks()->GetItem(from));
    FAlbum->Tracks()->GetItem(from)->Assign(FAlbum->Tracks()->GetItem(to));
    FAlbum->Tracks()->GetItem(to)->Assign(&swap);
    // The selection follows the moved track, so repeating the command moves the same one further.
    grdTrack->SetRow(to + 1);
    RefreshGrid();
}

void TfrmAlbumData::CharReplace()
{
    grdTrack->SetEditorMode(false);
    QStringList lines{FAlbum->Title(), FAlbum->Artist()};
    for (int i = 0; i < FAlbum->TrackCount(); ++i) {
        const TTrackInfo* track = FAlbum->Tracks()->GetItem(i);
        lines << QStringList{track->Title(), track->Time(), track->Artist(), track->Album()}.join(QLatin1Char('\t'));
    }
    const auto dialog = std::make_unique<TfrmInputReplace>(this);
    dialog->AfterConstruction();
    dialog->SetLines(lines);
    if (dialog->ShowModal() != vcl::mrOk)
        return;
    const QStringList result = dialog->GetLines();
    // value() yields an empty string for a line that is not there, so a shorter result does not
    // fail here.
    FAlbum->SetTitle(result.value(0));
    FAlbum->SetArtist(result.value(1));
    // Track i is on line i + 2. Surplus lines are ignored, and tracks without a line keep their
    // texts.
    for (int i = 0; i < FAlbum->TrackCount() && i + 2 < result.size(); ++i) {
        const QStringList fields = result.at(i + 2).split(QLatin1Char('\t'));
        TTrackInfo* track = FAlbum->Tracks()->GetItem(i);
        // Must list the setters in the order in which the fields were joined above: title, time,
        // artist, album.
        void (TTrackInfo::*setters[])(const QString&) = {&TTrackInfo::SetTitle, &TTrackInfo::SetTime,
                                                         &TTrackInfo::SetArtist, &TTrackInfo::SetAlbum};
        // A line with fewer than four fields leaves the remaining ones of the track as they were.
        for (qsizetype k = 0; k < 4 && k < fields.size(); ++k)
            (track->*setters[k])(fields.at(k));
    }
    edtTitle->SetText(FAlbum->Title());
    edtArtist->SetText(FAlbum->Artist());
    RefreshGrid();
}
