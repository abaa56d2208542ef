#pragma once
// TWriter: writes components to a component stream: the signature, then one
// record per component with its class name, name, stored properties (published
// ones in declaration order, then custom ones) and the children its GetChildren
// hook hands out. Texts are written as CP932 bytes.

#include "platform/core/Filer.h"

namespace vcl {

class TCollection;
class TPersistent;
class TPropInfo;

class TWriter : public TFiler {
    VCL_CLASS(TWriter, TFiler)

    // Writes at the stream's position.
    explicit TWriter(TStream& stream) : TFiler(stream) {}

    void DefineProperty(const QString& name, const TReaderProc& readData, const TWriterProc& writeData,
                        bool hasData) override;
    void DefineBinaryProperty(const QString& name, const TStreamProc& readData, const TStreamProc& writeData,
                              bool hasData) override;

    // "TPF0" and Root's record, Root being the root and the look-up root of the write.
    void WriteRootComponent(TComponent& root);

    // Single values, each with its tag.
    void WriteListBegin();
    void WriteListEnd();
    // The smallest of vaInt8, vaInt16 and vaInt32.
    void WriteInteger(int32_t value);
    // vaInt64 only outside the 32-bit range.
    void WriteInt64(int64_t value);
    void WriteBoolean(bool value);
    // A one-byte vaString.
    void WriteChar(uint8_t value);
    // vaExtended.
    void WriteFloat(double value);
    // vaString up to 255 bytes, else vaLString.
    void WriteString(const QString& value);
    // vaIdent; the identifiers False, True, nil and Null become vaFalse, vaTrue, vaNil and vaNull.
    void WriteIdent(const QString& ident);
    // vaCollection, one item per element with its properties, vaNull.
    void WriteCollection(const TCollection& collection);
    // A short string: one length byte and at most 255 bytes, never cutting a character.
    void WriteStr(const QString& value);

private:
    void WriteComponent(TComponent& component);
    void WriteProperties(TPersistent& instance);
    void WriteProperty(TPersistent& instance, const TPropInfo& prop);
    void WriteOrdinalValue(const TObject& instance, const TPropInfo& prop);
    void WriteObjectValue(const TPropInfo& prop, TObject& value);
    void WriteMethodValue(const TObject& instance, const TPropInfo& prop);
    QString ComponentReference(const TComponent& component) const;
    void WritePropName(const QString& name);
    void WriteValue(TValueType value);
    void WriteIdentValue(const QString& ident);
    void Write(const void* buffer, int32_t count);

    QString FPropPath;
};

} // namespace vcl
