#pragma once
// TReader: reads a component stream. A root record is read into a given instance
// or into a new object of the stored class; child records become new components
// of the owner that their parent's child-owner hook names. References to
// components by name are resolved once the whole root record has been read, then
// Loaded runs on every component read. Any failure frees what the read created
// and leaves the stream's position undefined. Texts are read as CP932 bytes;
// lengths are checked against what the stream still holds before anything is
// allocated, and nesting is bounded.

#include "platform/core/Filer.h"

#include <memory>
#include <vector>

namespace vcl {

class TClassInfo;
class TCollection;
class TCollectionItem;
class TPersistent;
class TPropInfo;

class TReader : public TFiler {
    VCL_CLASS(TReader, TFiler)

    // Reads from the stream's position.
    explicit TReader(TStream& stream);
    ~TReader() override;

    // While a property record names a custom property, the matching definition
    // consumes its value with ReadData; other definitions are ignored.
    void DefineProperty(const QString& name, const TReaderProc& readData, const TWriterProc& writeData,
                        bool hasData) override;
    void DefineBinaryProperty(const QString& name, const TStreamProc& readData, const TStreamProc& writeData,
                              bool hasData) override;

    // Reads "TPF0" and one root record. With Root, the stored class name is
    // ignored and the record is read into Root, whose name becomes the stored name
    // made unique among the global components ("_1", "_2", ...). Without Root, the
    // registered class of the stored name is created without owner and named;
    // the caller owns it. Answers the root.
    TComponent* ReadRootComponent(TComponent* root);

    // Single values. A value of another kind fails with EReadError "不正なプロパティの値です".
    // The tag of the next value, without consuming it.
    TValueType NextValue();
    TValueType ReadValue();
    // Whether the next value is the vaNull that ends a list.
    bool EndOfList();
    void ReadListBegin();
    void ReadListEnd();
    // vaInt8, vaInt16, vaInt32, or vaInt64 within the 32-bit range.
    int32_t ReadInteger();
    // Any integer tag.
    int64_t ReadInt64();
    bool ReadBoolean();
    // A vaString of one byte.
    uint8_t ReadChar();
    // vaExtended, vaSingle, vaDate, vaCurrency or any integer.
    double ReadFloat();
    // vaString, vaLString or vaWString.
    QString ReadString();
    // vaIdent; vaFalse, vaTrue, vaNil and vaNull read as False, True, nil and Null.
    QString ReadIdent();
    // A collection value into Collection: when at least one item follows, the
    // current items are replaced by one new item per stored item; otherwise they stay.
    void ReadCollection(TCollection& collection);
    // Skips one value of any kind.
    void SkipValue();
    // A short string.
    QString ReadStr();

private:
    struct TFixup;
    class TLoadWatcher;
    class TNesting;

    void ReadSignature();
    void ReadPrefix();
    TComponent& CreateRoot(const QString& className);
    const TClassInfo& FindComponentClass(const QString& className) const;
    TComponent* CreateComponent(const TClassInfo& cls, TComponent* owner);
    void BeginLoading(TComponent& component);
    QString UniqueRootName(const TComponent& root, const QString& name) const;
    void ReadComponentData(TComponent& component);
    void ReadChild(TComponent& parent);
    void ReadProperty(TPersistent& instance);
    void ReadPropValue(TPersistent& instance, const TPropInfo& prop);
    void ReadIntegerProp(TPersistent& instance, const TPropInfo& prop);
    void ReadObjectProp(TPersistent& instance, const TPropInfo& prop);
    void ReadMethodProp(TPersistent& instance, const TPropInfo& prop);
    uint32_t ReadSet(const TPropInfo& prop);
    void ForgetFixupsWithin(const TCollection& collection);
    void ResolveFixups();
    TComponent* FindReference(const QString& name) const;
    void FreeCreated();
    void EndRead();

    bool ReadIntegerPayload(TValueType tag, int64_t& value);
    QByteArray ReadBytes(int64_t count);
    void SkipBytes(int64_t count);
    void CheckRemaining(int64_t count);
    void Read(void* buffer, int32_t count);
    template <class T>
    T ReadLittleEndian();

    QString FRootName;
    QString FCustomName;
    bool FCustomFound = false;
    int FNesting = 0;
    std::vector<TComponent*> FLoaded;
    std::vector<TComponent*> FCreated;
    std::vector<TFixup> FFixups;
    std::vector<TCollectionItem*> FItemPath;
    std::unique_ptr<TLoadWatcher> FWatcher;
};

} // namespace vcl
