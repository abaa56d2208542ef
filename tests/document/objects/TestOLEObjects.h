#pragma once
// The stored form of embedded objects: a compound file of streams behind the "BDOC"
// header, with presentation streams the canvas layer can draw.

#include "platform/storage/CompoundFile.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace oletest {

constexpr uint32_t DVASPECT_CONTENT = 1;
constexpr uint32_t DVASPECT_ICON = 4;

inline QByteArray U32(uint32_t value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// A presentation stream: the clipboard format by number, no target device, the aspect,
// index -1, no advise flags, the extent in 0.01 mm and the data.
inline QByteArray Presentation(uint32_t format, const QByteArray& data, uint32_t aspect = DVASPECT_CONTENT)
{
    return U32(0xFFFFFFFF) + U32(format) + U32(4) + U32(aspect) + U32(0xFFFFFFFF) + U32(0) + U32(0) + U32(5000)
        + U32(2500) + U32(static_cast<uint32_t>(data.size())) + data;
}

// A compound file holding the streams (a name with a "/" puts it in a sub-storage).
inline QByteArray Storage(const std::vector<std::pair<QString, QByteArray>>& streams)
{
    vcl::TIntf<vcl::ILockBytes> medium;
    vcl::CreateILockBytesOnMemory(medium);
    {
        vcl::TIntf<vcl::IStorage> root;
        constexpr uint32_t mode = vcl::STGM_CREATE | vcl::STGM_READWRITE | vcl::STGM_SHARE_EXCLUSIVE;
        EXPECT_EQ(vcl::StgCreateDocfileOnILockBytes(medium.Get(), mode, root), vcl::S_OK);
        for (const auto& [name, data] : streams) {
            vcl::TIntf<vcl::IStorage> parent = root;
            QString leaf = name;
            if (name.contains(u'/')) {
                EXPECT_EQ(root->CreateStorage(name.section(u'/', 0, 0), mode, parent), vcl::S_OK);
                leaf = name.section(u'/', 1);
            }
            vcl::TIntf<vcl::IStream> stream;
            EXPECT_EQ(parent->CreateStream(leaf, mode, stream), vcl::S_OK);
            uint32_t written = 0;
            stream->Write(data.constData(), static_cast<uint32_t>(data.size()), &written);
        }
        root->Commit(0);
    }
    vcl::STATSTG stat;
    medium->Stat(stat, vcl::STATFLAG_NONAME);
    QByteArray bytes(static_cast<qsizetype>(stat.cbSize), '\0');
    uint32_t read = 0;
    medium->ReadAt(0, bytes.data(), static_cast<uint32_t>(bytes.size()), &read);
    return bytes;
}

// The stored form of an embedded object: "BDOC", the content aspect, the storage's size,
// the storage, and Trailer.
inline QByteArray OleData(const QByteArray& storage, const QByteArray& trailer = {})
{
    return QByteArray("BDOC") + U32(DVASPECT_CONTENT) + U32(static_cast<uint32_t>(storage.size())) + storage + trailer;
}

} // namespace oletest
