#pragma once
// Reads byte ranges of a music file; a range that runs past the end raises, which
// ends the reading of the file with false.

#include "albums/UMP3FileInfo.h"

#include <QFile>

#include <stdexcept>

class TMP3FileInfo::TReader {
public:
    explicit TReader(const QString& fileName) : FFile(fileName)
    {
        if (!FFile.open(QIODevice::ReadOnly))
            throw std::runtime_error("unreadable");
        FSize = FFile.size();
    }
    int64_t Size() const { return FSize; }
    // Exactly Count bytes at Position.
    QByteArray Read(int64_t position, int64_t count)
    {
        if (position < 0 || count < 0 || position > FSize || count > FSize - position)
            throw std::runtime_error("past the end");
        FFile.seek(position);
        QByteArray bytes = FFile.read(count);
        if (bytes.size() != count)
            throw std::runtime_error("short read");
        return bytes;
    }
    // Up to Count bytes at Position (fewer at the end of the file).
    QByteArray ReadUpTo(int64_t position, int64_t count)
    {
        if (position >= FSize)
            return {};
        return Read(position, std::min(count, FSize - position));
    }

private:
    QFile FFile;
    int64_t FSize = 0;
};
