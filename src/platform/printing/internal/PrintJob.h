#pragma once
// One print job: a PDF at the device mode's resolution, paper and orientation, each page the
// whole paper, drawn through a printer canvas whose DC reports the paper and the printable
// area (offset by the printer's margins, clipped to them).

#include "platform/printing/DeviceModes.h"
#include "platform/printing/PrinterBackEnd.h"

#include <QByteArray>
#include <QPainter>
#include <QPdfWriter>

#include <memory>

namespace vcl {

class TPainterCanvas;

class TPrintJob {
public:
    // Starts the job on Output; DeviceMode is the ANSI block with its driver bytes.
    TPrintJob(std::unique_ptr<TJobOutput> output, const QByteArray& deviceMode, const TPrinterModel& model,
              const QString& title);
    ~TPrintJob();

    TPainterCanvas& Canvas() { return *FCanvas; }
    void NewPage();
    // Finishes the PDF and hands it on.
    void End();
    // Finishes drawing and hands on nothing.
    void Abort();

private:
    void BeginPage();
    void Finish();

    std::unique_ptr<TJobOutput> FOutput;
    TJobPage FPage;
    QMargins FMargins;
    int FResolution = 600;
    QString FTitle;
    std::unique_ptr<QPdfWriter> FWriter;
    QPainter FPainter;
    std::unique_ptr<TPainterCanvas> FCanvas;
};

} // namespace vcl
