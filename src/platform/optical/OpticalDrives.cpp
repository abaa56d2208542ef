/*
 * Lists the optical drives, from the environment variable or from libcdio, and tells whether a
 * given path can be read as a disc. Block devices are asked for their drive status, while regular
 * files only need to be readable.
 */
#include "platform/optical/OpticalDrives.h"

#include <QFileInfo>

#include <cdio/cdio.h>

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vcl {

namespace {

QStringList DevicesOfLibcdio()
{
    QStringList drives;
    char** devices = cdio_get_devices(DRIVER_DEVICE);
    if (devices == nullptr)
        return drives;
    for (char** device = devices; *device != nullptr; ++device) {
        const QString path = QString::fromLocal8Bit(*device);
        const QString real = QFileInfo(path).canonicalFilePath();
        // Links are resolved so that /dev/cdrom pointing to /dev/sr0 adds no second entry; a path
        // that cannot be resolved is kept as given.
        const QString drive = real.isEmpty() ? path : real;
        if (!drives.contains(drive))
            drives << drive;
    }
    cdio_free_device_list(devices);
    return drives;
}

bool DiscInDevice(const QByteArray& device)
{
    const int fd = ::open(device.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const int status = ::ioctl(fd, CDROM_DRIVE_STATUS, CDSL_CURRENT);
    ::close(fd);
    return status == CDS_DISC_OK;
}

} // namespace

QStringList OpticalDrives()
{
    // A variable that is set but empty yields an empty list, without asking libcdio.
    if (qEnvironmentVariableIsSet(OpticalDrivesVariable))
        return qEnvironmentVariable(OpticalDrivesVariable).split(u':', Qt::SkipEmptyParts);
    return DevicesOfLibcdio();
}

bool IsDriveReady(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QByteArray local = path.toLocal8Bit();
    struct stat info {};
    // Follows links, so a link to a device counts as the device.
    if (::stat(local.constData(), &info) != 0)
        return false;
    if (S_ISBLK(info.st_mode))
        return DiscInDevice(local);
    return S_ISREG(info.st_mode) && ::access(local.constData(), R_OK) == 0;
}

} // namespace vcl
