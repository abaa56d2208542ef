/*
 * Rebuilds a tree of components from a binary component stream. ReadRootComponent checks the
 * signature and sets up the root; ReadComponentData then reads a property list and a child list,
 * and ReadChild recurses into it for each child. ReadProperty chooses the value reader by the
 * property's kind. References by name wait in FFixups until the whole tree exists, and the Loaded
 * calls come after them. FCreated and FLoaded record the components of the read, so that a failure
 * can free what was made. All this state belongs to one root at a time.
 */
#include "platform/core/Reader.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/Collection.h"
#include "platform/core/Component.h"
#include "platform/core/Cp932.h"
#include "platform/core/Exceptions.h"
#include "platform/core/ExtendedFloat.h"
#include "platform/core/GlobalComponents.h"
#include "platform/core/MemoryStream.h"
#include "platform/core/PublishedMethods.h"
#include "platform/core/ScopeExit.h"
#include "platform/core/Stream.h"

#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>

namespace vcl {

namespace {

// Deeper nesting of children, collections or lists than this is taken for a damaged stream.
constexpr int MaxNesting = 200;

[[noreturn]] void ReadFailure(const char* message)
{
    throw EReadError(QString::fromUtf8(message));
}

[[noreturn]] void PropValueError()
{
    ReadFailure("不正なプロパティの値です");
}

[[noreturn]] void StreamFormatError()
{
    ReadFailure("不正なストリーム フォーマット");
}

[[noreturn]] void ClassNotFound(const QString& className)
{
    throw EClassNotFound(QStringLiteral("クラス %1 が見つかりません").arg(className));
}

bool SameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool IsCreatableComponentClass(const TClassInfo& cls)
{
    return cls.InheritsFrom(TComponent::StaticClassInfo()) && cls.CanCreate();
}

const TFieldInfo* FindField(const TComponent& owner, const QString& name)
{
    // Unnamed components are legal and must not be matched with a field.
    if (name.isEmpty())
        return nullptr;
    for (const TFieldInfo* field : owner.ClassType().Fields())
        if (SameName(field->Name, name))
            return field;
    return nullptr;
}

} // namespace

// A reference by name, set once the whole root record has been read. Items are the
// collection items (outermost first) within which the referring object was read.
struct TReader::TFixup {
    // Instance is a plain pointer, so an entry must be dropped before its object is freed;
    // ForgetFixupsWithin does that for collection items.
    TPersistent* Instance;
    const TPropInfo* Prop;
    QString Name;
    std::vector<TCollectionItem*> Items;
};

// Told when a component of the read is freed before the read ends (by a Loaded
// handler, by a failure's clean-up freeing an owner), it blanks that component's
// entries so that nothing is called or freed twice.
class TReader::TLoadWatcher : public TComponent {
public:
    TLoadWatcher(std::vector<TComponent*>& loaded, std::vector<TComponent*>& created)
        : TComponent(nullptr), FLoaded(loaded), FCreated(created)
    {
    }
    ~TLoadWatcher() override
    {
        // Ends the notifications for components that outlive the read. Entries already blanked
        // belong to freed components and must not be touched.
        for (TComponent* c : FLoaded)
            if (c)
                c->RemoveFreeNotification(this);
    }
    void Watch(TComponent& component) { component.FreeNotification(this); }

protected:
    void Notification(TComponent* component, TOperation operation) override
    {
        TComponent::Notification(component, operation);
        if (operation != TOperation::opRemove)
            return;
        // Entries are blanked, not erased: ReadRootComponent may be walking FLoaded by index while
        // a Loaded handler frees components, and the positions must not shift.
        std::replace(FLoaded.begin(), FLoaded.end(), component, static_cast<TComponent*>(nullptr));
        std::replace(FCreated.begin(), FCreated.end(), component, static_cast<TComponent*>(nullptr));
    }

private:
    // These refer to the reader's own vectors, so the watcher has to be destroyed while FLoaded
    // still holds its entries.
    std::vector<TComponent*>& FLoaded;
    std::vector<TComponent*>& FCreated;
};

// Counts one level of recursion for as long as it lives, which bounds the stack that a damaged
// stream can use. With 200 levels open the next constructor throws before it counts, and since its
// destructor then does not run, the count stays balanced.
class TReader::TNesting {
public:
    explicit TNesting(TReader& reader) : FReader(reader)
    {
        if (FReader.FNesting >= MaxNesting)
            StreamFormatError();
        ++FReader.FNesting;
    }
    ~TNesting() { --FReader.FNesting; }
    TNesting(const TNesting&) = delete;
    TNesting& operator=(const TNesting&) = delete;

private:
    TReader& FReader;
};

const TClassInfo& TReader::StaticClassInfo()
{
    static const TClassInfo info(QStringLiteral("TReader"), &TFiler::StaticClassInfo(), nullptr, nullptr);
    return info;
}

TReader::TReader(TStream& stream) : TFiler(stream)
{
}

TReader::~TReader() = default;

// ReadProperty calls the object's DefineProperties with the wanted name in FCustomName. Each
// property declared there arrives here, and only the one with that name reads its value.
void TReader::DefineProperty(const QString& name, const TReaderProc& readData, const TWriterProc&, bool)
{
    if (FCustomName.isEmpty() || !readData || !SameName(name, FCustomName))
        return;
    // Cleared before the callback, so a second declaration of the same name reads nothing and a
    // nested ReadProperty can use the field for itself.
    FCustomName.clear();
    FCustomFound = true;
    readData(*this);
}

void TReader::DefineBinaryProperty(const QString& name, const TStreamProc& readData, const TStreamProc&, bool)
{
    if (FCustomName.isEmpty() || !readData || !SameName(name, FCustomName))
        return;
    FCustomName.clear();
    FCustomFound = true;
    if (ReadValue() != TValueType::vaBinary)
        PropValueError();
    const auto size = ReadLittleEndian<int32_t>();
    // The length comes from the stream and is checked before memory is set aside for it.
    CheckRemaining(size);
    TMemoryStream block;
    block.SetSize(size);
    // The callback gets a copy holding just this value, so however much of it is read, the main
    // stream stands right behind the value.
    Read(block.Memory(), size);
    block.SetPosition(0);
    readData(block);
}

// ---- the root record -------------------------------------------------------

TComponent* TReader::ReadRootComponent(TComponent* root)
{
    // Stands before the try block: with a wrong signature nothing has been set up that would need
    // undoing.
    ReadSignature();
    FWatcher = std::make_unique<TLoadWatcher>(FLoaded, FCreated);
    try {
        ReadPrefix();
        const QString className = ReadStr();
        // A root passed in stays the caller's: it is not entered in FCreated, so a failure does
        // not free it. The stored class name is then read only to move past it.
        const bool intoInstance = root != nullptr;
        if (!intoInstance)
            root = &CreateRoot(className);
        SetRoot(root);
        // The stored name is kept apart because the root may be given another one below, while
        // references in the stream still use this one.
        FRootName = ReadStr();
        BeginLoading(*root);
        root->SetName(intoInstance ? UniqueRootName(*root, FRootName) : FRootName);
        ReadComponentData(*root);
        // References are set before the first Loaded call, so a handler can already follow them.
        // FLoaded is in reading order, which puts a parent before its children.
        ResolveFixups();
        for (size_t i = 0; i < FLoaded.size(); ++i)
            if (TComponent* component = FLoaded[i])
                component->Loaded();
    } catch (...) {
        // The watcher must still be alive here, as deleting an owner may delete other components
        // listed in FCreated; EndRead removes it afterwards.
        FreeCreated();
        EndRead();
        SetRoot(nullptr);
        throw;
    }
    EndRead();
    return root;
}

void TReader::ReadSignature()
{
    char signature[4];
    Read(signature, sizeof signature);
    if (std::memcmp(signature, "TPF0", sizeof signature) != 0)
        StreamFormatError();
}

// The prefix's flags (inherited, child position, inline) are never written by this
// system; they are read and not acted upon.
void TReader::ReadPrefix()
{
    // A byte from 0xF0 upwards holds flags. Any lower one is the length byte of the class name and
    // stays unread: 0x05 means that a five-byte name follows.
    const auto prefix = static_cast<uint8_t>(NextValue());
    if ((prefix & 0xF0) != 0xF0)
        return;
    ReadValue();
    if (prefix & ffChildPos)
        ReadInteger();
}

TComponent& TReader::CreateRoot(const QString& className)
{
    const TClassInfo& cls = FindClass(className);
    if (!IsCreatableComponentClass(cls))
        ClassNotFound(className);
    return *CreateComponent(cls, nullptr);
}

const TClassInfo& TReader::FindComponentClass(const QString& className) const
{
    // The classes of the root's published fields are tried first and the class registry second, so
    // a class used by such a field is found without being registered. Either way it must be a
    // component class that can be created.
    const TClassInfo* found = nullptr;
    for (const TFieldInfo* field : Root()->ClassType().Fields()) {
        if (SameName(field->FieldClass().ClassName(), className)) {
            found = &field->FieldClass();
            break;
        }
    }
    if (!found)
        found = GetClass(className);
    if (!found || !IsCreatableComponentClass(*found))
        ClassNotFound(className);
    return *found;
}

TComponent* TReader::CreateComponent(const TClassInfo& cls, TComponent* owner)
{
    // The cast relies on IsCreatableComponentClass, which both callers check through CreateRoot or
    // FindComponentClass before coming here.
    auto* component = static_cast<TComponent*>(cls.CreateInstance(owner));
    FCreated.push_back(component);
    FWatcher->Watch(*component);
    return component;
}

void TReader::BeginLoading(TComponent& component)
{
    component.Loading();
    FLoaded.push_back(&component);
    FWatcher->Watch(component);
}

// Numbers are added to the stored name, not to the last candidate: if Form1 is taken, Form1_1 and
// then Form1_2 are tried. The root itself does not count as a clash, and an empty name stays
// empty.
QString TReader::UniqueRootName(const TComponent& root, const QString& name) const
{
    QString candidate = name;
    for (int i = 1; !candidate.isEmpty(); ++i) {
        const TComponent* taken = FindGlobalComponent(candidate);
        if (!taken || taken == &root)
            break;
        candidate = QStringLiteral("%1_%2").arg(name).arg(i);
    }
    return candidate;
}

void TReader::ReadComponentData(TComponent& component)
{
    // Two lists follow each other, properties and then children, each closed by a vaNull byte.
    // EndOfList only peeks, so ReadListEnd has to consume that byte.
    while (!EndOfList())
        ReadProperty(component);
    ReadListEnd();
    while (!EndOfList())
        ReadChild(component);
    ReadListEnd();
}

void TReader::ReadChild(TComponent& parent)
{
    TNesting nesting(*this);
    ReadPrefix();
    const QString className = ReadStr();
    const QString name = ReadStr();
    const TClassInfo& cls = FindComponentClass(className);
    // A parent may name another owner for its children; without one the root owns them.
    TComponent* owner = parent.GetChildOwner();
    if (!owner)
        owner = Root();
    TComponent* child = CreateComponent(cls, owner);
    BeginLoading(*child);
    child->SetParentComponent(parent.GetChildParent());
    child->SetName(name);
    // Sets the owner's published field of the same name to the new child. FreeCreated resets it if
    // the read fails.
    if (const TFieldInfo* field = FindField(*owner, name))
        field->Set(*owner, child);
    ReadComponentData(*child);
}

// ---- properties ------------------------------------------------------------

void TReader::ReadProperty(TPersistent& instance)
{
    // A dotted name walks through sub-objects. For Font.Name the object behind Font is fetched
    // from the instance and Name is set on it. Without a dot the loop does not run, and split
    // gives at least one element, so back() is valid.
    const QStringList steps = ReadStr().split(QLatin1Char('.'));
    TPersistent* target = &instance;
    for (qsizetype i = 0; i + 1 < steps.size(); ++i) {
        const TPropInfo* prop = target->ClassType().FindProperty(steps[i]);
        TPersistent* next = nullptr;
        if (prop && (prop->Kind == TPropKind::Object || prop->Kind == TPropKind::Component) && prop->GetObj)
            next = dynamic_cast<TPersistent*>(prop->GetObj(*target));
        // Reached when a step is unknown, is not an object property, has no getter or holds null.
        if (!next)
            ReadFailure("不正なプロパティのパスです");
        target = next;
    }
    const QString& name = steps.back();
    if (const TPropInfo* prop = target->ClassType().FindProperty(name)) {
        if (!prop->HasSetter())
            ReadFailure("プロパティは書き込み禁止です");
        ReadPropValue(*target, *prop);
        return;
    }
    // No published property has this name, so it may be one the object declares itself.
    // DefineProperty or DefineBinaryProperty sets FCustomFound when it takes the value.
    FCustomName = name;
    FCustomFound = false;
    target->DefineProperties(*this);
    FCustomName.clear();
    if (!FCustomFound) {
        // Moves past the value first; if the value itself is malformed, that error is raised
        // instead.
        SkipValue();
        ReadFailure("プロパティが存在しません");
    }
}

void TReader::ReadPropValue(TPersistent& instance, const TPropInfo& prop)
{
    switch (prop.Kind) {
    case TPropKind::Integer:
        ReadIntegerProp(instance, prop);
        break;
    case TPropKind::Int64:
        prop.SetOrd(instance, ReadInt64());
        break;
    case TPropKind::Char:
        prop.SetOrd(instance, ReadChar());
        break;
    case TPropKind::Enumeration:
    case TPropKind::Boolean: {
        // ReadIdent gives the vaTrue and vaFalse tags as the names True and False, which lets
        // booleans share the lookup of enumerations. A negative ordinal marks an unknown name.
        const int64_t ordinal = prop.EnumType->ValueOf(ReadIdent());
        if (ordinal < 0)
            PropValueError();
        prop.SetOrd(instance, ordinal);
        break;
    }
    case TPropKind::Set:
        prop.SetOrd(instance, ReadSet(prop));
        break;
    case TPropKind::Float:
    case TPropKind::DateTime:
        prop.SetFloat(instance, ReadFloat());
        break;
    case TPropKind::String:
        prop.SetStr(instance, ReadString());
        break;
    case TPropKind::Object:
    case TPropKind::Component:
        ReadObjectProp(instance, prop);
        break;
    case TPropKind::Method:
        ReadMethodProp(instance, prop);
        break;
    }
}

void TReader::ReadIntegerProp(TPersistent& instance, const TPropInfo& prop)
{
    // An integer may be stored as the name of a constant, which only the property's IdentMap can
    // translate. Without a map, or with a name it does not know, the value is refused.
    if (NextValue() != TValueType::vaIdent) {
        prop.SetOrd(instance, ReadInteger());
        return;
    }
    ReadValue();
    const QString ident = ReadStr();
    int32_t value = 0;
    if (!prop.IdentMap || !prop.IdentMap->IdentToInt(ident, value))
        PropValueError();
    prop.SetOrd(instance, value);
}

void TReader::ReadObjectProp(TPersistent& instance, const TPropInfo& prop)
{
    switch (NextValue()) {
    case TValueType::vaNil:
        ReadValue();
        prop.SetObj(instance, nullptr);
        break;
    case TValueType::vaCollection: {
        // A collection is filled in place, so the property must already hold one; its setter is
        // not called.
        auto* collection = dynamic_cast<TCollection*>(prop.GetObj ? prop.GetObj(instance) : nullptr);
        if (!collection)
            PropValueError();
        ReadCollection(*collection);
        break;
    }
    case TValueType::vaIdent:
        if (!prop.PropClass || !prop.PropClass().InheritsFrom(TComponent::StaticClassInfo()))
            PropValueError();
        ReadValue();
        // The named component may come later in the stream, so the setter has to wait for
        // ResolveFixups. FItemPath is copied as it stands now, because it changes as reading goes
        // on.
        FFixups.push_back({&instance, &prop, ReadStr(), FItemPath});
        break;
    default:
        PropValueError();
    }
}

void TReader::ReadMethodProp(TPersistent& instance, const TPropInfo& prop)
{
    const TValueType tag = ReadValue();
    if (tag == TValueType::vaNil) {
        prop.SetMethod(instance, std::any());
        return;
    }
    if (tag != TValueType::vaIdent)
        PropValueError();
    const QString name = ReadStr();
    // The root derives from TPublishedMethods beside its component base, hence the dynamic cast
    // across. A root without it has no handlers, and any name is then refused.
    const auto* methods = dynamic_cast<const TPublishedMethods*>(Root());
    const std::any method = methods ? methods->MethodAddress(name) : std::any();
    if (!method.has_value())
        PropValueError();
    // A handler whose type does not suit the event makes the std::any cast throw, which is
    // reported like any other bad value.
    try {
        prop.SetMethod(instance, method);
    } catch (const std::bad_any_cast&) {
        PropValueError();
    }
}

// Member names that the set's type does not know are ignored.
uint32_t TReader::ReadSet(const TPropInfo& prop)
{
    if (ReadValue() != TValueType::vaSet)
        PropValueError();
    uint32_t bits = 0;
    // An empty name ends the set. Members with ordinals 0 and 2 give 1 + 4 = 5; the result has
    // room for ordinals 0 to 31, and higher ones are left out.
    for (QString name = ReadStr(); !name.isEmpty(); name = ReadStr()) {
        const int64_t ordinal = prop.EnumType->ValueOf(name);
        if (ordinal >= 0 && ordinal < 32)
            bits |= uint32_t(1) << ordinal;
    }
    return bits;
}

void TReader::ReadCollection(TCollection& collection)
{
    if (ReadValue() != TValueType::vaCollection)
        PropValueError();
    TNesting nesting(*this);
    // Refilling a collection that holds an item being read would free that item.
    for (const TCollectionItem* item : FItemPath)
        if (item->Collection() == &collection)
            PropValueError();
    collection.BeginUpdate();
    // Runs on exceptions too, so BeginUpdate is matched even when an item fails to read.
    const TScopeExit endUpdate([&collection] { collection.EndUpdate(); });
    // A stored collection without items leaves the present items in place; otherwise they are
    // replaced.
    if (!EndOfList()) {
        // Must precede Clear: the test looks into the items, which Clear frees, and a remaining
        // entry would later be set on a freed object.
        ForgetFixupsWithin(collection);
        collection.Clear();
    }
    while (!EndOfList()) {
        // An item may be preceded by an integer, which is read and dropped; items are added in
        // stream order.
        const TValueType tag = NextValue();
        if (tag == TValueType::vaInt8 || tag == TValueType::vaInt16 || tag == TValueType::vaInt32)
            ReadInteger();
        ReadListBegin();
        // While the item is on the path, references read inside it, at any depth, record it. After
        // an exception EndRead clears the path.
        FItemPath.push_back(collection.Add());
        while (!EndOfList())
            ReadProperty(*FItemPath.back());
        FItemPath.pop_back();
        ReadListEnd();
    }
    ReadListEnd();
}

// Drops the references of objects read within items of Collection, which is about to free them.
void TReader::ForgetFixupsWithin(const TCollection& collection)
{
    auto within = [&collection](const TFixup& fixup) {
        // Looks at every enclosing item, so references inside nested collections are dropped along
        // with the outer one.
        return std::any_of(fixup.Items.begin(), fixup.Items.end(),
                           [&collection](const TCollectionItem* item) { return item->Collection() == &collection; });
    };
    FFixups.erase(std::remove_if(FFixups.begin(), FFixups.end(), within), FFixups.end());
}

// A reference that names no component of a fitting class is left unset.
void TReader::ResolveFixups()
{
    for (const TFixup& fixup : FFixups) {
        TComponent* target = FindReference(fixup.Name);
        if (target && target->InheritsFrom(fixup.Prop->PropClass()))
            fixup.Prop->SetObj(*fixup.Instance, target);
    }
    FFixups.clear();
}

// "Name" is a component of the root (or the root itself); "Owner.Name" starts at
// a component of the root or at a global component and descends by owned names.
TComponent* TReader::FindReference(const QString& name) const
{
    const QStringList parts = name.split(QLatin1Char('.'));
    // The root's own components win, then the root under its stored name, then global components.
    // If a root stored as Form1 was renamed Form1_1, its references to Form1 still reach it and
    // not the other Form1.
    TComponent* found = Root()->FindComponent(parts.front());
    if (!found && !parts.front().isEmpty() && SameName(parts.front(), FRootName))
        found = Root();
    if (!found)
        found = FindGlobalComponent(parts.front());
    for (qsizetype i = 1; found && i < parts.size(); ++i)
        found = found->FindComponent(parts[i]);
    return found;
}

// Frees the components the read created, the last first, and clears the owners'
// fields that were set to them.
void TReader::FreeCreated()
{
    while (!FCreated.empty()) {
        TComponent* component = FCreated.back();
        // Taken off the list before the delete, so each entry is handled once. Components that go
        // down with an owner have been blanked by the watcher and are skipped.
        FCreated.pop_back();
        if (!component)
            continue;
        // Owner and name are needed to find the field, so this has to happen before the delete.
        if (TComponent* owner = component->Owner())
            if (const TFieldInfo* field = FindField(*owner, component->Name()))
                field->Set(*owner, nullptr);
        delete component;
    }
}

void TReader::EndRead()
{
    // First of all, because the watcher's destructor walks FLoaded to sign off from the
    // components.
    FWatcher.reset();
    FLoaded.clear();
    FCreated.clear();
    FFixups.clear();
    FItemPath.clear();
    FCustomName.clear();
}

// ---- single values ---------------------------------------------------------

TValueType TReader::NextValue()
{
    const TValueType tag = ReadValue();
    // Steps back over the tag, so the stream must be able to seek.
    Stream().Seek(-1, TSeekOrigin::soCurrent);
    return tag;
}

TValueType TReader::ReadValue()
{
    uint8_t tag = 0;
    Read(&tag, 1);
    return static_cast<TValueType>(tag);
}

bool TReader::EndOfList()
{
    return NextValue() == TValueType::vaNull;
}

void TReader::ReadListBegin()
{
    if (ReadValue() != TValueType::vaList)
        PropValueError();
}

void TReader::ReadListEnd()
{
    if (ReadValue() != TValueType::vaNull)
        PropValueError();
}

// Reads what follows a tag already consumed. For a tag that is not an integer it reads nothing and
// returns false, leaving the caller to decide; small sizes are widened with their sign.
bool TReader::ReadIntegerPayload(TValueType tag, int64_t& value)
{
    switch (tag) {
    case TValueType::vaInt8:
        value = ReadLittleEndian<int8_t>();
        return true;
    case TValueType::vaInt16:
        value = ReadLittleEndian<int16_t>();
        return true;
    case TValueType::vaInt32:
        value = ReadLittleEndian<int32_t>();
        return true;
    case TValueType::vaInt64:
        value = ReadLittleEndian<int64_t>();
        return true;
    default:
        return false;
    }
}

int32_t TReader::ReadInteger()
{
    int64_t value = 0;
    // Any stored width is accepted as long as the value fits: a vaInt64 holding 7 is fine, one
    // holding 3000000000 is refused.
    if (!ReadIntegerPayload(ReadValue(), value) || value < std::numeric_limits<int32_t>::min()
        || value > std::numeric_limits<int32_t>::max())
        PropValueError();
    return static_cast<int32_t>(value);
}

int64_t TReader::ReadInt64()
{
    int64_t value = 0;
    if (!ReadIntegerPayload(ReadValue(), value))
        PropValueError();
    return value;
}

bool TReader::ReadBoolean()
{
    switch (ReadValue()) {
    case TValueType::vaTrue:
        return true;
    case TValueType::vaFalse:
        return false;
    default:
        PropValueError();
    }
}

uint8_t TReader::ReadChar()
{
    // A character is stored as a string of length one. The length byte is read only if the tag
    // matched.
    if (ReadValue() != TValueType::vaString || ReadLittleEndian<uint8_t>() != 1)
        PropValueError();
    return ReadLittleEndian<uint8_t>();
}

double TReader::ReadFloat()
{
    const TValueType tag = ReadValue();
    switch (tag) {
    case TValueType::vaExtended: {
        TExtended80 bytes;
        Read(bytes.data(), static_cast<int32_t>(bytes.size()));
        return ExtendedToDouble(bytes);
    }
    case TValueType::vaSingle: {
        // The bits are fetched as an integer to put the bytes in order, then copied into the
        // floating-point type unchanged.
        const auto bits = ReadLittleEndian<uint32_t>();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    case TValueType::vaDate: {
        const auto bits = ReadLittleEndian<uint64_t>();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    case TValueType::vaCurrency:
        // Currency is an integer count of ten-thousandths: 12345 gives 1.2345.
        return static_cast<double>(ReadLittleEndian<int64_t>()) / 10000.0;
    default: {
        // Whole numbers may be stored with an integer tag, so those are accepted too.
        int64_t value = 0;
        if (!ReadIntegerPayload(tag, value))
            PropValueError();
        return static_cast<double>(value);
    }
    }
}

QString TReader::ReadString()
{
    switch (ReadValue()) {
    case TValueType::vaString:
        return FromCp932(ReadBytes(ReadLittleEndian<uint8_t>()));
    case TValueType::vaLString:
        return FromCp932(ReadBytes(ReadLittleEndian<int32_t>()));
    case TValueType::vaWString: {
        const auto count = ReadLittleEndian<int32_t>();
        // Count is in 16-bit units. Widening before doubling avoids overflow, and ReadBytes
        // refuses a negative length before the string is made.
        const QByteArray bytes = ReadBytes(int64_t(count) * 2);
        QString text(count, Qt::Uninitialized);
        for (int32_t i = 0; i < count; ++i)
            text[i] = QChar(qFromLittleEndian<uint16_t>(bytes.constData() + 2 * i));
        return text;
    }
    default:
        PropValueError();
    }
}

// Some identifiers have a tag of their own and no text; they are turned back into names so that
// callers can look them all up alike.
QString TReader::ReadIdent()
{
    switch (ReadValue()) {
    case TValueType::vaIdent:
        return ReadStr();
    case TValueType::vaFalse:
        return QStringLiteral("False");
    case TValueType::vaTrue:
        return QStringLiteral("True");
    case TValueType::vaNil:
        return QStringLiteral("nil");
    case TValueType::vaNull:
        return QStringLiteral("Null");
    default:
        PropValueError();
    }
}

// Reads a name without a tag: one length byte, then up to 255 bytes in code page 932.
QString TReader::ReadStr()
{
    return FromCp932(ReadBytes(ReadLittleEndian<uint8_t>()));
}

// Must consume exactly as many bytes as the matching read method would, since whatever follows is
// found only by position.
void TReader::SkipValue()
{
    switch (ReadValue()) {
    case TValueType::vaNull:
    case TValueType::vaFalse:
    case TValueType::vaTrue:
    case TValueType::vaNil:
        break;
    case TValueType::vaList: {
        TNesting nesting(*this);
        while (!EndOfList())
            SkipValue();
        ReadListEnd();
        break;
    }
    case TValueType::vaInt8:
        SkipBytes(1);
        break;
    case TValueType::vaInt16:
        SkipBytes(2);
        break;
    case TValueType::vaInt32:
    case TValueType::vaSingle:
        SkipBytes(4);
        break;
    case TValueType::vaExtended:
        SkipBytes(10);
        break;
    case TValueType::vaString:
    case TValueType::vaIdent:
        SkipBytes(ReadLittleEndian<uint8_t>());
        break;
    case TValueType::vaBinary:
    case TValueType::vaLString:
        SkipBytes(ReadLittleEndian<int32_t>());
        break;
    case TValueType::vaSet:
        // Member names follow one another until a zero length byte.
        for (uint8_t length = ReadLittleEndian<uint8_t>(); length != 0; length = ReadLittleEndian<uint8_t>())
            SkipBytes(length);
        break;
    case TValueType::vaCollection: {
        TNesting nesting(*this);
        while (!EndOfList()) {
            const TValueType tag = NextValue();
            if (tag == TValueType::vaInt8 || tag == TValueType::vaInt16 || tag == TValueType::vaInt32)
                SkipValue();
            ReadListBegin();
            while (!EndOfList()) {
                // Inside an item each property is an untagged name followed by a tagged value.
                SkipBytes(ReadLittleEndian<uint8_t>());
                SkipValue();
            }
            ReadListEnd();
        }
        ReadListEnd();
        break;
    }
    case TValueType::vaCurrency:
    case TValueType::vaDate:
    case TValueType::vaInt64:
        SkipBytes(8);
        break;
    case TValueType::vaWString:
        SkipBytes(int64_t(ReadLittleEndian<int32_t>()) * 2);
        break;
    default:
        StreamFormatError();
    }
}

// ---- bytes -----------------------------------------------------------------

QByteArray TReader::ReadBytes(int64_t count)
{
    // Checked before the allocation, so a damaged length cannot request memory for data that is
    // not there.
    CheckRemaining(count);
    QByteArray bytes(static_cast<qsizetype>(count), Qt::Uninitialized);
    Read(bytes.data(), static_cast<int32_t>(count));
    return bytes;
}

void TReader::SkipBytes(int64_t count)
{
    // Seek alone may accept a position past the end, as TMemoryStream does, so the check has to
    // come first.
    CheckRemaining(count);
    Stream().Seek(count, TSeekOrigin::soCurrent);
}

// A length that is negative or runs past the end of the stream means the stream ended early.
void TReader::CheckRemaining(int64_t count)
{
    TStream& stream = Stream();
    // Compares with the bytes left instead of adding to the position, which could overflow. The
    // 32-bit limit is there because Read takes an int32_t count.
    if (count < 0 || count > std::numeric_limits<int32_t>::max() || count > stream.Size() - stream.Position())
        ReadFailure("ストリームからの読み込みエラー");
}

void TReader::Read(void* buffer, int32_t count)
{
    Stream().ReadBuffer(buffer, count);
}

// Reads a fixed-size integer stored low byte first: the bytes 01 02 give 0x0201 as a 16-bit value
// on any host.
template <class T>
T TReader::ReadLittleEndian()
{
    T value;
    Read(&value, sizeof value);
    return qFromLittleEndian(value);
}

} // namespace vcl
