/*
 * Holds an embedded object as one block of bytes, header and storage together, with the picture
 * decoded from it kept alongside. ReadData fills both, and loading a document and copying an
 * object both pass through it, so the picture matches the bytes. WriteData puts the block out as
 * it stands. Painting stretches the picture into the rectangle or draws a crossed frame with a
 * caption, while pasting and editing end in a message.
 */
#include "document/objects/ULOOLE.h"

#include "document/objects/ULOOLEPresentation.h"

#include "controls/FMessage.h"

#include "imaging/UCanvas.h"

#include "platform/core/Filer.h"
#include "platform/core/MemoryStream.h"
#include "platform/core/OleError.h"
#include "platform/graphics/Canvas.h"

#include <QtEndian>

#include <algorithm>

namespace {

constexpr uint32_t StreamSignature = 0x434F4442; // "BDOC"
// Three fields of 4 bytes; the storage begins right behind them.
constexpr int HeaderSize = 12;
constexpr vcl::TColor PlaceholderColor = 0x808080;
const QString PlaceholderFace = QStringLiteral("ＭＳ Ｐゴシック");
const QString PlaceholderCaption = QStringLiteral("埋め込みオブジェクト");

const QString NoEditMessage =
    QStringLiteral("この環境では、他のアプリケーションの埋め込みオブジェクトを編集することはできません。");
const QString NoPasteMessage =
    QStringLiteral("この環境では、他のアプリケーションのオブジェクトを埋め込むことはできません。");

uint32_t HeaderField(const QByteArray& header, int index)
{
    // There is no range check: the caller supplies at least HeaderSize bytes and an index from 0
    // to 2. Index 2, the storage size, reads bytes 8 to 11.
    return qFromLittleEndian<uint32_t>(header.constData() + index * 4);
}

} // namespace

VCL_DEFINE_CLASS(TLOOLE, "TLOOLE")

TLOOLE::TLOOLE(vcl::TComponent* owner) : TLORectBase(owner) {}

TLOOLE::~TLOOLE() = default;

QByteArray TLOOLE::ObjectStorage() const
{
    // Bytes behind the storage are left out: with 120 bytes held and a size field of 100, bytes 12
    // to 111 are returned and the last 8 stay in FData alone.
    return HasObject() ? FData.mid(HeaderSize, HeaderField(FData, 2)) : QByteArray();
}

void TLOOLE::ReadData(vcl::TStream& stream)
{
    // The data is gathered in a local, so an exception from reading or from the checks leaves the
    // object held so far untouched.
    QByteArray data(HeaderSize, '\0');
    stream.ReadBuffer(data.data(), HeaderSize);
    if (HeaderField(data, 0) != StreamSignature)
        throw vcl::EOleError(QStringLiteral("不正なストリーム フォーマット"));
    // The storage and whatever follows it go along unchanged.
    const int64_t rest = stream.Size() - stream.Position();
    // A storage shorter than the rest is accepted, a longer one is not: a size of 60 with 50 bytes
    // left raises the error before the buffer grows.
    if (HeaderField(data, 2) > static_cast<uint64_t>(rest))
        throw vcl::EReadError(QStringLiteral("ストリームからの読み込みエラー"));
    data.resize(HeaderSize + rest);
    stream.ReadBuffer(data.data() + HeaderSize, static_cast<int32_t>(rest));
    FData = data;
    // ObjectStorage reads FData, so the new bytes must be in place first.
    FPresentation = LoadOlePresentation(ObjectStorage());
    NotifyChange();
    Invalidate();
}

void TLOOLE::WriteData(vcl::TStream& stream) const
{
    stream.WriteBuffer(FData.constData(), static_cast<int32_t>(FData.size()));
}

void TLOOLE::PasteFromClipboard()
{
    ShowMessageForm(NoPasteMessage, {vcl::TBitBtnKind::bkOK}, 0, 0);
    throw vcl::EAbort(QString());
}

void TLOOLE::EditObject()
{
    ShowMessageForm(NoEditMessage, {vcl::TBitBtnKind::bkOK}, 0, 0);
}

void TLOOLE::SetEncloseSize(int width, int height)
{
    SetWidth(width);
    SetHeight(height);
}

void TLOOLE::DrawOutline(vcl::TCanvas& canvas)
{
    const vcl::TRect& r = LogRect();
    canvas.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
}

void TLOOLE::AssignTo(vcl::TPersistent* dest) const
{
    inherited::AssignTo(dest);
    auto* target = dynamic_cast<TLOOLE*>(dest);
    if (!target)
        return;
    // ReadData needs a complete header, so an empty object is copied by clearing both fields
    // instead.
    if (!HasObject()) {
        target->FData.clear();
        target->FPresentation.reset();
        return;
    }
    vcl::TMemoryStream copy;
    WriteData(copy);
    // Writing left the position at the end, and ReadData measures the rest from the current
    // position. The target decodes a picture of its own, since each object owns its graphic.
    copy.SetPosition(0);
    target->ReadData(copy);
}

void TLOOLE::DefineProperties(vcl::TFiler& filer)
{
    inherited::DefineProperties(filer);
    filer.DefineBinaryProperty(
        QStringLiteral("Data"), [this](vcl::TStream& s) { ReadData(s); }, [this](vcl::TStream& s) { WriteData(s); },
        HasObject());
}

void TLOOLE::Paint()
{
    if (!HasObject())
        return;
    vcl::TCanvas& canvas = *GetDrawCanvas();
    // Kept in a local until Paint returns, because the placeholder changes the pen, brush and
    // font.
    const vcl::TIntf<vcl::IUnknown> state = SaveCanvasState(canvas, true);
    if (FPresentation)
        canvas.StretchDraw(LogRect(), FPresentation.get());
    else
        PaintPlaceholder(canvas);
}

void TLOOLE::PaintPlaceholder(vcl::TCanvas& canvas)
{
    const vcl::TRect& r = LogRect();
    canvas.Pen()->SetWidth(0);
    canvas.Pen()->SetColor(PlaceholderColor);
    canvas.Pen()->SetStyle(vcl::TPenStyle::psSolid);
    // With a clear brush the rectangle is a frame only, and whatever lies behind it shows through.
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    canvas.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
    canvas.MoveTo(r.Left, r.Top);
    canvas.LineTo(r.Right, r.Bottom);
    canvas.MoveTo(r.Right, r.Top);
    canvas.LineTo(r.Left, r.Bottom);
    // The caption, where it fits.
    vcl::TFont& font = *canvas.Font();
    font.SetName(PlaceholderFace);
    font.SetColor(PlaceholderColor);
    // A negative height asks for the character height without internal leading. A box 400 high
    // gives -50; the minimum of 1 avoids 0, which would select a default size.
    font.SetHeight(-std::max(1, (r.Bottom - r.Top) / 8));
    const vcl::TSize extent = canvas.TextExtent(PlaceholderCaption);
    if (extent.cx > r.Right - r.Left || extent.cy > r.Bottom - r.Top)
        return;
    // The white background keeps the diagonals from running through the caption.
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    canvas.Brush()->SetColor(vcl::clWhite);
    canvas.TextOut(r.Left + (r.Right - r.Left - extent.cx) / 2, r.Top + (r.Bottom - r.Top - extent.cy) / 2,
                   PlaceholderCaption);
}
