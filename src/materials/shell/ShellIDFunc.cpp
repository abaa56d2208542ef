/*
 * Encodes namespace positions as byte strings, takes them apart and joins them, and translates
 * them to paths, special folders and icons. An item is a two-byte little-endian count that
 * includes itself, a kind byte and a UTF-8 name; a zero count ends the list. A null list stands
 * for failure and the desktop's for no items, yet Count() gives 0 for both, so functions that must
 * tell them apart ask IsNull. The walks over the bytes rely on the checks in FromBytes and Item.
 */
#include "materials/shell/ShellIDFunc.h"

#include "materials/shell/ShellCst.h"
#include "materials/shell/ShellFolder.h"
#include "materials/shell/ShellRoots.h"
#include "materials/shell/internal/ShellPaths.h"

#include "platform/ui/SystemImageList.h"

#include <QtEndian>

namespace {

constexpr int CountSize = 2;
constexpr int MaxCount = 0xFFFF;

// The caller makes sure that two bytes are left at offset.
int CountAt(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<uint16_t>(bytes.constData() + offset);
}

void AppendCount(QByteArray& bytes, int count)
{
    const uint16_t word = qToLittleEndian(static_cast<uint16_t>(count));
    bytes.append(reinterpret_cast<const char*>(&word), CountSize);
}

bool IsKnownKind(uint8_t kind)
{
    return kind >= static_cast<uint8_t>(TShellItemKind::Home) && kind <= static_cast<uint8_t>(TShellItemKind::File);
}

} // namespace

TItemIDList TItemIDList::Desktop()
{
    QByteArray bytes;
    AppendCount(bytes, 0);
    return TItemIDList(bytes);
}

// The name ab gives a count of 2 + 1 + 2 = 5 and, with the end mark, 7 bytes. The count must fit
// 16 bits, so a name may take at most 65532 bytes in UTF-8.
TItemIDList TItemIDList::Item(TShellItemKind kind, const QString& name)
{
    const QByteArray utf8 = name.toUtf8();
    const qsizetype count = CountSize + 1 + utf8.size();
    if (count > MaxCount || !IsKnownKind(static_cast<uint8_t>(kind)))
        return TItemIDList();
    QByteArray bytes;
    AppendCount(bytes, static_cast<int>(count));
    bytes.append(static_cast<char>(kind));
    bytes.append(utf8);
    AppendCount(bytes, 0);
    return TItemIDList(bytes);
}

TItemIDList TItemIDList::FromBytes(const QByteArray& bytes)
{
    int offset = 0;
    while (offset + CountSize <= bytes.size()) {
        const int count = CountAt(bytes, offset);
        // The end mark must be the last two bytes; anything behind it makes the list null.
        if (count == 0)
            return offset + CountSize == bytes.size() ? TItemIDList(bytes) : TItemIDList();
        // A count below 3 leaves no room for the kind, and one past the end would have the readers
        // run off the bytes.
        if (count < CountSize + 1 || offset + count > bytes.size() || !IsKnownKind(static_cast<uint8_t>(bytes[offset + CountSize])))
            return TItemIDList();
        offset += count;
    }
    return TItemIDList();
}

// For an index equal to Count() this is the place of the end mark, not -1: in the 7-byte list of
// ab, Offset(0) is 0, Offset(1) is 5 and Offset(2) is -1. Kind and Name therefore also test for a
// zero count.
int TItemIDList::Offset(int index) const
{
    int offset = 0;
    for (int i = 0; i < index && offset + CountSize <= FBytes.size(); ++i) {
        const int count = CountAt(FBytes, offset);
        if (count == 0)
            return -1;
        offset += count;
    }
    return offset + CountSize <= FBytes.size() ? offset : -1;
}

int TItemIDList::Count() const
{
    int count = 0;
    for (int offset = 0; offset + CountSize <= FBytes.size(); ++count) {
        const int size = CountAt(FBytes, offset);
        if (size == 0)
            break;
        offset += size;
    }
    return count;
}

TShellItemKind TItemIDList::Kind(int index) const
{
    const int offset = index >= 0 ? Offset(index) : -1;
    if (offset < 0 || CountAt(FBytes, offset) == 0)
        return TShellItemKind{};
    return static_cast<TShellItemKind>(FBytes[offset + CountSize]);
}

QString TItemIDList::Name(int index) const
{
    const int offset = index >= 0 ? Offset(index) : -1;
    if (offset < 0)
        return QString();
    const int count = CountAt(FBytes, offset);
    if (count == 0)
        return QString();
    return QString::fromUtf8(FBytes.constData() + offset + CountSize + 1, count - CountSize - 1);
}

int IDListSize(const TItemIDList& list)
{
    return static_cast<int>(list.Bytes().size());
}

int FirstItemSize(const TItemIDList& list)
{
    if (list.Count() == 0)
        return 0;
    return CountAt(list.Bytes(), 0) + CountSize;
}

// Past the last item this gives the empty list, and the empty list gives itself; NextNonEmptyItem
// gives null there, which can end a walk.
TItemIDList NextItem(const TItemIDList& list)
{
    if (list.IsNull())
        return TItemIDList();
    if (list.Count() == 0)
        return list;
    return TItemIDList::FromBytes(list.Bytes().mid(CountAt(list.Bytes(), 0)));
}

TItemIDList NextNonEmptyItem(const TItemIDList& list)
{
    const TItemIDList next = NextItem(list);
    return next.Count() == 0 ? TItemIDList() : next;
}

TItemIDList CopyFirstItem(const TItemIDList& list)
{
    if (list.Count() == 0)
        return TItemIDList();
    return TItemIDList::Item(list.Kind(0), list.Name(0));
}

TItemIDList ConcatIDLists(const TItemIDList& a, const TItemIDList& b)
{
    if (a.IsNull() || b.IsNull())
        return TItemIDList();
    // The end mark of a goes and that of b closes the result: 7 and 7 bytes make 5 + 7 = 12. The
    // desktop's list joined with b is just b.
    return TItemIDList::FromBytes(a.Bytes().left(a.Bytes().size() - CountSize) + b.Bytes());
}

// A list of one item gives null, not the desktop's list.
TItemIDList ParentIDList(const TItemIDList& list)
{
    const int count = list.Count();
    if (count < 2)
        return TItemIDList();
    QByteArray bytes = list.Bytes();
    // LastItem's size covers the item and an end mark, so both are cut and the mark is put back:
    // of 12 bytes with a last item of 5, 12 - 7 = 5 stay and 2 are added.
    return TItemIDList::FromBytes(bytes.left(bytes.size() - IDListSize(LastItem(list))) + bytes.right(CountSize));
}

TItemIDList LastItem(const TItemIDList& list)
{
    const int count = list.Count();
    if (count == 0)
        return TItemIDList();
    return TItemIDList::Item(list.Kind(count - 1), list.Name(count - 1));
}

// Answers 0 for the same object, 1 when a sorts after b, 2 when it sorts before and 3 when there
// is no order.
int CompareIDLists(const TShellFolder& folder, const TItemIDList& a, const TItemIDList& b)
{
    const std::optional<int> order = folder.CompareIDs(0, a, b);
    if (!order)
        return 3;
    // The sign is taken from the low 16 bits: -1 becomes 0xFFFF, reads back as -1 and gives 2.
    const auto sign = static_cast<int16_t>(*order & 0xFFFF);
    return sign == 0 ? 0 : sign > 0 ? 1 : 2;
}

bool IsDesktopIDList(const TShellFolder& desktop, const TItemIDList& list)
{
    return CompareIDLists(desktop, list, TItemIDList::Desktop()) == 0;
}

int IDListItemCount(const TItemIDList& list)
{
    return list.IsNull() ? -1 : list.Count();
}

TItemIDList GetIDListFromPath(const QString& path)
{
    return ParsePath(path, CurrentShellRoots());
}

TItemIDList GetSpecialFolderIDList(int index)
{
    const TShellRoots roots = CurrentShellRoots();
    switch (index) {
    case sfDesktop: return TItemIDList::Desktop();
    case sfPersonal: return ParsePath(roots.Documents, roots);
    case sfBitBucket: return roots.Trash.isEmpty() ? TItemIDList() : TItemIDList::Item(TShellItemKind::Trash, QString());
    case sfDesktopDirectory: return ParsePath(roots.DesktopFolder, roots);
    case sfMyComputer: return TItemIDList::Item(TShellItemKind::Computer, QString());
    case sfNetwork: return TItemIDList::Item(TShellItemKind::Network, QString());
    default: return TItemIDList();
    }
}

QString GetPathFromIDList(const TItemIDList& list)
{
    const TResolvedIDList resolved = ResolveIDList(list, CurrentShellRoots());
    return resolved.FileSystem ? resolved.Path : QString();
}

namespace {

int RootIconIndex(TShellItemKind kind, bool removable)
{
    switch (kind) {
    case TShellItemKind::Home: return vcl::SystemIconIndex(QStringLiteral("user-home"), QStyle::SP_DirHomeIcon);
    case TShellItemKind::Computer: return vcl::SystemIconIndex(QStringLiteral("computer"), QStyle::SP_ComputerIcon);
    case TShellItemKind::Network: return vcl::SystemIconIndex(QStringLiteral("network-workgroup"), QStyle::SP_DriveNetIcon);
    case TShellItemKind::Trash: return vcl::SystemIconIndex(QStringLiteral("user-trash"), QStyle::SP_TrashIcon);
    case TShellItemKind::Volume:
        return removable ? vcl::SystemIconIndex(QStringLiteral("drive-removable-media"), QStyle::SP_DriveCDIcon)
                         : vcl::SystemIconIndex(QStringLiteral("drive-harddisk"), QStyle::SP_DriveHDIcon);
    case TShellItemKind::NetworkMount: return vcl::SystemIconIndex(QStringLiteral("folder-remote"), QStyle::SP_DriveNetIcon);
    default: return 0;
    }
}

} // namespace

int GetIconIndexOfIDList(const TItemIDList& list, bool open)
{
    if (list.IsNull())
        return 0;
    const int count = list.Count();
    if (count == 0)
        return vcl::SystemIconIndex(QStringLiteral("user-desktop"), QStyle::SP_DesktopIcon);
    const TShellItemKind kind = list.Kind(count - 1);
    if (kind == TShellItemKind::Folder || kind == TShellItemKind::File) {
        // The open state matters for folders and files alone; the other kinds have one icon for
        // both states.
        const vcl::TSystemFileInfo info = vcl::SystemFileInfo(list.Name(count - 1), kind == TShellItemKind::Folder);
        return open ? info.OpenIconIndex : info.IconIndex;
    }
    bool removable = false;
    if (kind == TShellItemKind::Volume) {
        // GetAttributesOf takes a list relative to its folder, so the computer is bound from the
        // parent list and asked about the volume's one-item list.
        const std::optional<TShellFolder> computer = TShellFolder::Bind(ParentIDList(list));
        removable = computer && computer->GetAttributesOf(LastItem(list), SFGAO_REMOVABLE) != 0;
    }
    return RootIconIndex(kind, removable);
}
