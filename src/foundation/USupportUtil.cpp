/*
 * Answers questions about the desktop through Qt and the dynamic loader, and copies, clones and
 * recolours components through their published property tables. The platform answers keep no state
 * between calls. Copying walks the source's table, looks up the same name in the destination's
 * class and moves each value by its kind through the getters and setters the tables hold.
 * Recolouring walks the component tree with one visitor that lives for a single call and remembers
 * the objects it has met.
 */
#include "foundation/USupportUtil.h"

#include "platform/core/NativePath.h"

#include "platform/core/Component.h"
#include "platform/core/OleError.h"

#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>

#include <dlfcn.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <unordered_set>

using vcl::TClassInfo;
using vcl::TObject;
using vcl::TPropInfo;
using vcl::TPropKind;

namespace {

// The system-wide configuration folder that comes first after the user's own.
QString CommonConfigLocation()
{
    // The standard locations include the user's own writable folder, so that one is taken out
    // before the first is picked. With nothing left, value(0) gives an empty string, which
    // LocateSpecialFolder turns into E_FAIL.
    QStringList locations = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    locations.removeAll(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    return locations.value(0);
}

// Asks for the folder of a shell folder number as the shell would answer: S_OK with the
// folder; E_INVALIDARG for a number it does not know; E_FAIL for a folder this machine
// does not have.
vcl::HRESULT LocateSpecialFolder(int csidl, QString& folder)
{
    switch (csidl) {
    case CSIDL_PERSONAL:
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        break;
    case CSIDL_DESKTOPDIRECTORY:
        folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        break;
    case CSIDL_APPDATA:
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        break;
    case CSIDL_COMMON_APPDATA:
        folder = CommonConfigLocation();
        break;
    case CSIDL_WINDOWS:
        folder = QLibraryInfo::path(QLibraryInfo::PrefixPath);
        break;
    case CSIDL_SYSTEM:
        folder = QLibraryInfo::path(QLibraryInfo::LibrariesPath);
        break;
    case CSIDL_MYPICTURES:
        folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        break;
    default:
        // Returns without touching folder, so a caller that passed an empty string still finds it
        // empty.
        return vcl::E_INVALIDARG;
    }
    return folder.isEmpty() ? vcl::E_FAIL : vcl::S_OK;
}

bool IsObjectKind(TPropKind kind)
{
    return kind == TPropKind::Object || kind == TPropKind::Component;
}

// Copies the contents from one held object to the other, so dest keeps its own object instead of
// being handed source's. Nothing happens when a getter is missing, or when either object is null
// or not a TPersistent.
void AssignHeldObject(const TPropInfo& from, const TObject& source, const TPropInfo& to, TObject& dest)
{
    if (!from.GetObj || !to.GetObj)
        return;
    auto* sourceObject = dynamic_cast<const vcl::TPersistent*>(from.GetObj(source));
    auto* destObject = dynamic_cast<vcl::TPersistent*>(to.GetObj(dest));
    if (sourceObject && destObject)
        destObject->Assign(sourceObject);
}

// Switches on the source's kind alone, so the caller must have checked that both properties are of
// the same kind. A missing getter or setter skips the value silently.
void CopyValue(const TPropInfo& from, const TObject& source, const TPropInfo& to, TObject& dest)
{
    switch (from.Kind) {
    case TPropKind::Integer:
    case TPropKind::Int64:
    case TPropKind::Char:
    case TPropKind::Enumeration:
    case TPropKind::Set:
    case TPropKind::Boolean:
        if (from.GetOrd && to.SetOrd)
            to.SetOrd(dest, from.GetOrd(source));
        break;
    case TPropKind::Float:
    case TPropKind::DateTime:
        if (from.GetFloat && to.SetFloat)
            to.SetFloat(dest, from.GetFloat(source));
        break;
    case TPropKind::String:
        if (from.GetStr && to.SetStr)
            to.SetStr(dest, from.GetStr(source));
        break;
    case TPropKind::Object:
    case TPropKind::Component:
        if (from.GetObj && to.SetObj)
            to.SetObj(dest, from.GetObj(source));
        break;
    case TPropKind::Method:
        if (from.GetMethod && to.SetMethod)
            to.SetMethod(dest, from.GetMethod(source));
        break;
    }
}

// A colour is an integer property told apart by the type name of its identifier map, so a plain
// integer that happens to hold the same number is left alone.
bool IsColorProperty(const TPropInfo& prop)
{
    return prop.Kind == TPropKind::Integer && prop.IdentMap
        && prop.IdentMap->TypeName() == QLatin1String("TColor");
}

// Holds references to the caller's two arrays, so it must not outlive them.
struct TValueReplacement {
    const std::vector<int32_t>& From;
    const std::vector<int32_t>& To;
    std::unordered_set<const TObject*> Visited;

    void ReplaceIn(TObject* object)
    {
        // The object is marked before its properties are walked, so two objects that refer to each
        // other end the recursion instead of going round for ever.
        if (!object || !Visited.insert(object).second)
            return;
        for (const TPropInfo* prop : object->ClassType().Properties()) {
            if (IsColorProperty(*prop))
                ReplaceColor(*prop, *object);
            else if (IsObjectKind(prop->Kind) && prop->GetObj)
                ReplaceIn(prop->GetObj(*object));
        }
        if (auto* component = dynamic_cast<vcl::TComponent*>(object))
            for (int i = 0; i < component->ComponentCount(); ++i)
                ReplaceIn(component->Components(i));
    }

    void ReplaceColor(const TPropInfo& prop, TObject& object) const
    {
        if (!prop.GetOrd || !prop.SetOrd || !prop.IsStored(object))
            return;
        const size_t pairs = std::min(From.size(), To.size());
        // The value is read afresh for each pair, so replacements chain: with From {1, 2} and To
        // {2, 3}, a property of 1 becomes 2 at the first pair and 3 at the second.
        for (size_t i = 0; i < pairs; ++i)
            if (static_cast<int32_t>(prop.GetOrd(object)) == From[i])
                prop.SetOrd(object, To[i]);
    }
};

} // namespace

bool IsWindowsNT()
{
    return true;
}

int GetScreenColorBits()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->depth();
    // This value also makes IsPaletteDisplay answer false when there is no screen.
    return 24;
}

bool IsPaletteDisplay()
{
    return GetScreenColorBits() <= 8;
}

bool IsFloppyDrive(QChar)
{
    return false;
}

int RoundOff(double x)
{
    // Half is added away from zero and the fraction then cut: 2.5 goes to 3.0 and gives 3, -2.5
    // goes to -3.0 and gives -3.
    const double rounded = std::trunc(x < 0 ? x - 0.5 : x + 0.5);
    if (std::isnan(rounded))
        return 0;
    // Clamping must come before the cast, because converting a double outside the int range is
    // undefined. A NaN would pass through clamp unchanged, hence the earlier test.
    return static_cast<int>(std::clamp(rounded, double(INT_MIN), double(INT_MAX)));
}

QString GetSpecialFolderPath(int csidl, bool raiseOnFailure)
{
    QString folder;
    const vcl::HRESULT result = LocateSpecialFolder(csidl, folder);
    // An empty folder covers both failure codes, since LocateSpecialFolder answers S_OK only with
    // a non-empty one. OleCheck therefore gets a failing code here.
    if (folder.isEmpty()) {
        if (raiseOnFailure)
            vcl::OleCheck(result);
        return QString();
    }
    return vcl::FromNativePath(QDir::cleanPath(folder));
}

void OpenURL(const QString& url)
{
    QDesktopServices::openUrl(QUrl::fromUserInput(url));
}

void* FindModuleBase(const void* address)
{
    Dl_info info;
    // dladdr answers 0 when it finds no module for the address; info is read only after that test.
    if (address && dladdr(address, &info) != 0)
        return info.dli_fbase;
    return nullptr;
}

void CopyPublishedProperties(const vcl::TPersistent* source, vcl::TPersistent* dest)
{
    if (!source || !dest)
        return;
    const TClassInfo& destClass = dest->ClassType();
    for (const TPropInfo* from : source->ClassType().Properties()) {
        if (!from->HasSetter() || !from->IsStored(*source))
            continue;
        // The look-up goes by name in dest's own class, so the two objects need not share a class.
        const TPropInfo* to = destClass.FindProperty(from->Name);
        if (!to || to->Kind != from->Kind || !to->HasSetter())
            continue;
        if (from->Name.compare(QLatin1String("Constraints"), Qt::CaseInsensitive) == 0)
            AssignHeldObject(*from, *source, *to, *dest);
        else
            CopyValue(*from, *source, *to, *dest);
    }
}

vcl::TComponent* CloneComponent(const vcl::TComponent* source, vcl::TComponent* owner)
{
    if (!source)
        return nullptr;
    std::unique_ptr<TObject> made(source->ClassType().CreateInstance(owner));
    auto* clone = dynamic_cast<vcl::TComponent*>(made.get());
    if (!clone)
        return nullptr;
    clone->Assign(source);
    // Ownership is given up only after Assign has returned, so that an error from it still finds
    // made holding the component.
    made.release();
    return clone;
}

void ReplacePropertyValues(vcl::TComponent* component, const std::vector<int32_t>& fromValues,
                           const std::vector<int32_t>& toValues)
{
    TValueReplacement replacement{fromValues, toValues, {}};
    replacement.ReplaceIn(component);
}
