#pragma once
// Small metafiles built in tests: a writer of enhanced-metafile records (32-bit
// fields) and one of Windows-metafile records (16-bit words) behind a placeable
// header.

#include "platform/core/Types.h"
#include "platform/metafile/Metafile.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <initializer_list>

namespace metafiletest {

// Little-endian fields as records store them.
void Put16(QByteArray& out, uint16_t v);
void Put32(QByteArray& out, uint32_t v);
void PutFloat(QByteArray& out, float f);

// UTF-16 text as record bytes, padded to whole 32-bit fields.
QByteArray Utf16(const QString& text);

class TEmfWriter {
public:
    // The parameters of a record: 32-bit fields.
    void Record(uint32_t type, std::initializer_list<int32_t> fields);
    void Raw(uint32_t type, const QByteArray& params);
    // Header (frame in 0.01 mm; a device of Device pixels and Millimeters mm), the
    // records, and the end record.
    QByteArray Finish(vcl::TRect frame, vcl::TSize device = {1000, 1000}, vcl::TSize millimeters = {100, 100},
                      uint16_t handles = 8) const;

private:
    QByteArray FRecords;
    int FCount = 0;
};

class TWmfWriter {
public:
    // The parameters of a record: 16-bit words as the record stores them.
    void Record(uint16_t function, std::initializer_list<int16_t> words);
    void Raw(uint16_t function, QByteArray params);
    QByteArray Finish(vcl::TRect box, uint16_t inch, uint16_t objects = 8) const;

private:
    QByteArray FRecords;
};

void LoadMetafile(vcl::TMetafile& metafile, const QByteArray& bytes);

} // namespace metafiletest
