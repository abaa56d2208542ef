#pragma once
// Reading the PDFs that print jobs make, through poppler's tools: the first page's size and
// the document's title (pdfinfo), and the first page as pixels (pdftoppm).

#include <QImage>
#include <QRect>
#include <QSizeF>
#include <QString>

// The first page's size in points; empty when pdfinfo cannot read the file.
QSizeF PdfPageSize(const QString& nativePath);
QString PdfTitle(const QString& nativePath);
int PdfPageCount(const QString& nativePath);
// The first page at Dpi; null when pdftoppm cannot read the file.
QImage RenderPdfPage(const QString& nativePath, int dpi);
// The area (pixels at Dpi) of page Page at Dpi; null when pdftoppm cannot read the file.
QImage RenderPdfArea(const QString& nativePath, int dpi, const QRect& area, int page = 1);
