#pragma once
// The PDF printer writing each job into one file of a scratch folder instead of asking for a
// file name.

#include "platform/printing/PdfPrinterBackEnd.h"
#include "platform/printing/Spooler.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

class TScratchPdfPrinter : public vcl::TPdfPrinterBackEnd {
public:
    explicit TScratchPdfPrinter(QString fileName) : FFileName(std::move(fileName)) {}

    std::vector<vcl::TPrinterEntry> Printers() override { return {vcl::TPrinterEntry{Name(), Name(), QString()}}; }
    QString DefaultPrinter() override { return Name(); }
    bool CanOpen(const QString& device) override { return device == Name(); }
    std::unique_ptr<vcl::TJobOutput> StartJob(const QString&, const QByteArray&) override
    {
        return vcl::CreateFileJobOutput(FFolder.filePath(FFileName));
    }
    static QString Name() { return QStringLiteral("PDF (bench)"); }

private:
    QTemporaryDir FFolder;
    QString FFileName;
};
