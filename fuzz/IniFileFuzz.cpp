// The ini reader: the input is an ini file; every section, key and value is read back.
// max_len: 4096

#include "FuzzSupport.h"

#include "platform/core/NativePath.h"
#include "platform/text/IniFiles.h"

#include <QFile>
#include <QTemporaryFile>

#include <cstdint>

namespace {

// The scratch file that holds each input in turn.
QTemporaryFile& IniFile()
{
    static QTemporaryFile file;
    fuzz::Require(file.isOpen() || file.open());
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QTemporaryFile& file = IniFile();
    fuzz::Require(file.resize(0) && file.seek(0) &&
                  file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size) && file.flush());

    const vcl::TMemIniFile ini(vcl::FromNativePath(file.fileName()));
    for (const QString& section : ini.ReadSections()) {
        fuzz::Require(ini.SectionExists(section));
        for (const QString& key : ini.ReadSection(section)) {
            fuzz::Require(ini.ValueExists(section, key));
            const QString value = ini.ReadString(section, key, QString());
            ini.ReadInteger(section, key, 0);
            fuzz::Require(!value.startsWith(u' ') && !value.endsWith(u' '));
        }
        ini.ReadSectionValues(section);
    }
    return 0;
}
