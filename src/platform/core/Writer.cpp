/*
 * Serialises a component tree into a tagged binary stream. WriteRootComponent sets the root and
 * writes the signature, then WriteComponent recurses through the children, writing names,
 * properties and list ends for each component. Property values are dispatched by kind to small
 * writers that put a one-byte type tag before the data. FPropPath is shared state: it holds the
 * dotted prefix of the nested object being written, and WritePropName puts it before each property
 * name.
 */
#include "platform/core/Writer.h"

#include "platform/core/Collection.h"
#include "platform/core/Component.h"
#include "platform/core/Cp932.h"
#include "platform/core/Exceptions.h"
#include "platform/core/ExtendedFloat.h"
#include "platform/core/MemoryStream.h"
#include "platform/core/PublishedMethods.h"
#include "platform/core/Stream.h"

#include <QtEndian>

#include <limits>

namespace vcl {

namespace {

constexpr char Signature[4] = {'T', 'P', 'F', '0'};
constexpr int ShortStringMax = 255;

// A property without a declared default never matches, so its value is written even when it is
// zero.
bool IsDefaultOrdinal(const TPropInfo& prop, int64_t value)
{
    return prop.Default.has_value() && *prop.Default == value;
}

} // namespace

const TClassInfo& TWriter::StaticClassInfo()
{
    static const TClassInfo info(QStringLiteral("TWriter"), &TFiler::StaticClassInfo(), nullptr, nullptr);
    return info;
}

void TWriter::DefineProperty(const QString& name, const TReaderProc&, const TWriterProc& writeData, bool hasData)
{
    if (!hasData || !writeData)
        return;
    WritePropName(name);
    // Only the name has been written so far, so the callback has to supply the complete value,
    // including its type tag.
    writeData(*this);
}

void TWriter::DefineBinaryProperty(const QString& name, const TStreamProc&, const TStreamProc& writeData,
                                   bool hasData)
{
    if (!hasData || !writeData)
        return;
    WritePropName(name);
    // The length goes before the data, so the block is collected in memory first to learn its
    // size.
    TMemoryStream block;
    writeData(block);
    // The length field is a signed 32-bit number, so a larger block cannot be described.
    if (block.Size() > std::numeric_limits<int32_t>::max())
        throw EWriteError(QStringLiteral("ストリームへの書き込みエラー"));
    const auto size = static_cast<int32_t>(block.Size());
    WriteValue(TValueType::vaBinary);
    const int32_t le = qToLittleEndian(size);
    Write(&le, sizeof le);
    Write(block.Memory(), size);
}

void TWriter::WriteRootComponent(TComponent& root)
{
    // The root has to be set before the walk, because WriteComponent passes Root() to GetChildren.
    // The signature is written once here and is not repeated for nested components.
    SetRoot(&root);
    Write(Signature, sizeof Signature);
    WriteComponent(root);
}

void TWriter::WriteComponent(TComponent& component)
{
    WriteStr(component.ClassName());
    WriteStr(component.Name());
    WriteProperties(component);
    // Two lists follow the names, first the properties and then the children, and each is closed
    // even when empty. A component with neither therefore ends in two vaNull tags.
    WriteListEnd();
    component.GetChildren([this](TComponent* child) { WriteComponent(*child); }, Root());
    WriteListEnd();
}

void TWriter::WriteProperties(TPersistent& instance)
{
    // A property needs both a getter and a setter to be written, since a value without a setter
    // could not be assigned again on loading.
    for (const TPropInfo* prop : instance.ClassType().Properties())
        if (prop->HasGetter() && prop->HasSetter() && prop->IsStored(instance))
            WriteProperty(instance, *prop);
    instance.DefineProperties(*this);
}

void TWriter::WriteProperty(TPersistent& instance, const TPropInfo& prop)
{
    switch (prop.Kind) {
    case TPropKind::Integer:
    case TPropKind::Int64:
    case TPropKind::Char:
    case TPropKind::Enumeration:
    case TPropKind::Set:
    case TPropKind::Boolean:
        WriteOrdinalValue(instance, prop);
        break;
    case TPropKind::Float:
    case TPropKind::DateTime: {
        const double value = prop.GetFloat(instance);
        // Floats equal to zero are left out, as are empty strings and null objects below. Negative
        // zero compares equal to 0.0 and is skipped too, while NaN compares unequal and is
        // written.
        if (value != 0.0) {
            WritePropName(prop.Name);
            WriteFloat(value);
        }
        break;
    }
    case TPropKind::String: {
        const QString value = prop.GetStr(instance);
        if (!value.isEmpty()) {
            WritePropName(prop.Name);
            WriteString(value);
        }
        break;
    }
    case TPropKind::Object:
    case TPropKind::Component:
        if (TObject* value = prop.GetObj(instance))
            WriteObjectValue(prop, *value);
        break;
    case TPropKind::Method:
        WriteMethodValue(instance, prop);
        break;
    }
}

void TWriter::WriteOrdinalValue(const TObject& instance, const TPropInfo& prop)
{
    const int64_t value = prop.GetOrd(instance);
    if (IsDefaultOrdinal(prop, value))
        return;
    switch (prop.Kind) {
    case TPropKind::Integer: {
        WritePropName(prop.Name);
        QString ident;
        if (prop.IdentMap && prop.IdentMap->IntToIdent(static_cast<int32_t>(value), ident))
            WriteIdentValue(ident);
        else
            WriteInteger(static_cast<int32_t>(value));
        break;
    }
    case TPropKind::Int64:
        WritePropName(prop.Name);
        WriteInt64(value);
        break;
    case TPropKind::Char:
        WritePropName(prop.Name);
        WriteChar(static_cast<uint8_t>(value));
        break;
    case TPropKind::Enumeration:
    case TPropKind::Boolean: {
        // The name is looked up before anything is written, so a value without one raises the
        // error without leaving a property name that has no value.
        const QString name = prop.EnumType->NameOf(value);
        if (name.isEmpty())
            throw EWriteError(QStringLiteral("不正なプロパティの値です"));
        WritePropName(prop.Name);
        WriteIdent(name);
        break;
    }
    case TPropKind::Set: {
        WritePropName(prop.Name);
        WriteValue(TValueType::vaSet);
        // Bit i stands for names[i], and an empty string ends the list. With names A, B and C, the
        // value 5 (bits 0 and 2) writes A, C and then the empty string.
        const auto bits = static_cast<uint32_t>(value);
        const auto& names = prop.EnumType->Names;
        for (size_t i = 0; i < 32 && i < names.size(); ++i)
            if (bits & (uint32_t(1) << i))
                WriteStr(names[i]);
        WriteStr(QString());
        break;
    }
    default:
        break;
    }
}

// The order of the tests matters: a component is also a TPersistent, and must be caught earlier so
// that it is stored as a reference instead of having its properties written out. An object of none
// of the three classes writes nothing.
void TWriter::WriteObjectValue(const TPropInfo& prop, TObject& value)
{
    if (const auto* collection = dynamic_cast<const TCollection*>(&value)) {
        WritePropName(prop.Name);
        WriteCollection(*collection);
    } else if (const auto* component = dynamic_cast<const TComponent*>(&value)) {
        const QString reference = ComponentReference(*component);
        if (reference.isEmpty())
            return;
        WritePropName(prop.Name);
        WriteIdentValue(reference);
    } else if (auto* persistent = dynamic_cast<TPersistent*>(&value)) {
        const QString outerPath = FPropPath;
        // Nested objects are flattened into dotted names: property Size of an object held in Font
        // becomes Font.Size, and deeper levels extend the prefix. The outer path is put back
        // afterwards so that the following siblings are not prefixed.
        FPropPath += prop.Name + QLatin1Char('.');
        WriteProperties(*persistent);
        FPropPath = outerPath;
    }
}

// Only a handler that is a published method of the look-up root has a name to
// store; any other handler is wiring made at run time and is not stored.
void TWriter::WriteMethodValue(const TObject& instance, const TPropInfo& prop)
{
    if (!prop.MethodAssigned(instance))
        return;
    const auto* methods = dynamic_cast<const TPublishedMethods*>(LookupRoot());
    if (!methods)
        return;
    // Looked up before the property name is written, so a handler without a name leaves no trace
    // in the stream.
    const QString name = methods->MethodName(prop.GetMethod(instance));
    if (name.isEmpty())
        return;
    WritePropName(prop.Name);
    WriteIdentValue(name);
}

// The component's name when the look-up root owns it (or is it), else prefixed by
// its owner's name; empty when the component cannot be named.
QString TWriter::ComponentReference(const TComponent& component) const
{
    const TComponent* owner = component.Owner();
    // An unnamed owner also gives the bare name, which avoids a reference starting with a dot.
    // Otherwise Button1 owned by Form2 becomes Form2.Button1. WriteObjectValue takes an empty
    // result as a sign to skip the property.
    if (&component == LookupRoot() || owner == LookupRoot() || !owner || owner->Name().isEmpty()
        || component.Name().isEmpty())
        return component.Name();
    return owner->Name() + QLatin1Char('.') + component.Name();
}

void TWriter::WriteCollection(const TCollection& collection)
{
    WriteValue(TValueType::vaCollection);
    const QString outerPath = FPropPath;
    // Each item is a list of its own whose property names are relative to the item, so the prefix
    // of the enclosing object must not reach them. It is restored after the last item.
    FPropPath.clear();
    for (int i = 0; i < collection.Count(); ++i) {
        WriteListBegin();
        WriteProperties(*collection.Items(i));
        WriteListEnd();
    }
    FPropPath = outerPath;
    WriteListEnd();
}

void TWriter::WriteListBegin()
{
    WriteValue(TValueType::vaList);
}

void TWriter::WriteListEnd()
{
    WriteValue(TValueType::vaNull);
}

// Picks the narrowest tag that holds the value, with multi-byte numbers in little-endian order:
// 100 takes one data byte, 200 exceeds the int8 maximum of 127 and takes two, and 40000 takes
// four.
void TWriter::WriteInteger(int32_t value)
{
    if (value >= std::numeric_limits<int8_t>::min() && value <= std::numeric_limits<int8_t>::max()) {
        WriteValue(TValueType::vaInt8);
        const auto v = static_cast<int8_t>(value);
        Write(&v, sizeof v);
    } else if (value >= std::numeric_limits<int16_t>::min() && value <= std::numeric_limits<int16_t>::max()) {
        WriteValue(TValueType::vaInt16);
        const int16_t v = qToLittleEndian(static_cast<int16_t>(value));
        Write(&v, sizeof v);
    } else {
        WriteValue(TValueType::vaInt32);
        const int32_t v = qToLittleEndian(value);
        Write(&v, sizeof v);
    }
}

void TWriter::WriteInt64(int64_t value)
{
    // Values within 32 bits take the shorter integer forms, so vaInt64 appears only for numbers
    // outside that range, and an Int64 property may carry any of the integer tags.
    if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()) {
        WriteInteger(static_cast<int32_t>(value));
        return;
    }
    WriteValue(TValueType::vaInt64);
    const int64_t v = qToLittleEndian(value);
    Write(&v, sizeof v);
}

void TWriter::WriteBoolean(bool value)
{
    WriteValue(value ? TValueType::vaTrue : TValueType::vaFalse);
}

void TWriter::WriteChar(uint8_t value)
{
    // A character is stored as a string of length 1, with no tag of its own.
    WriteValue(TValueType::vaString);
    const uint8_t bytes[2] = {1, value};
    Write(bytes, sizeof bytes);
}

void TWriter::WriteFloat(double value)
{
    WriteValue(TValueType::vaExtended);
    const TExtended80 bytes = DoubleToExtended(value);
    Write(bytes.data(), static_cast<int32_t>(bytes.size()));
}

void TWriter::WriteString(const QString& value)
{
    const QByteArray bytes = ToCp932(value);
    // The limit counts encoded bytes, not characters: 200 kana of two bytes each make 400 bytes
    // and need the long form with its four-byte length, although the text has fewer than 255
    // characters.
    if (bytes.size() <= ShortStringMax) {
        WriteValue(TValueType::vaString);
        const auto length = static_cast<uint8_t>(bytes.size());
        Write(&length, 1);
    } else {
        WriteValue(TValueType::vaLString);
        const int32_t length = qToLittleEndian(static_cast<int32_t>(bytes.size()));
        Write(&length, sizeof length);
    }
    Write(bytes.constData(), static_cast<int32_t>(bytes.size()));
}

// These four words are stored as a bare tag without text, whatever their case. Component
// references, method names and mapped constants call WriteIdentValue directly and so bypass this,
// which keeps a component named Null an ordinary identifier.
void TWriter::WriteIdent(const QString& ident)
{
    auto is = [&ident](const char* word) { return ident.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; };
    if (is("False"))
        WriteValue(TValueType::vaFalse);
    else if (is("True"))
        WriteValue(TValueType::vaTrue);
    else if (is("nil"))
        WriteValue(TValueType::vaNil);
    else if (is("Null"))
        WriteValue(TValueType::vaNull);
    else
        WriteIdentValue(ident);
}

void TWriter::WriteIdentValue(const QString& ident)
{
    WriteValue(TValueType::vaIdent);
    WriteStr(ident);
}

// Writes no type tag, just a length byte and the text. One byte can count to 255, hence the
// truncation. An empty string becomes a single zero byte, which is what ends a set.
void TWriter::WriteStr(const QString& value)
{
    const QByteArray bytes = ToCp932(TruncateToCp932Bytes(value, ShortStringMax));
    const auto length = static_cast<uint8_t>(bytes.size());
    Write(&length, 1);
    Write(bytes.constData(), length);
}

void TWriter::WritePropName(const QString& name)
{
    WriteStr(FPropPath + name);
}

void TWriter::WriteValue(TValueType value)
{
    const auto tag = static_cast<uint8_t>(value);
    Write(&tag, 1);
}

// The tags, lengths and data written by the methods above all reach the stream through this one
// call.
void TWriter::Write(const void* buffer, int32_t count)
{
    Stream().WriteBuffer(buffer, count);
}

} // namespace vcl
