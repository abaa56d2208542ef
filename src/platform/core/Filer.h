#pragma once
// TFiler: what the component stream reader and writer have in common, above all
// the custom properties that a class declares in DefineProperties. The value tags
// of the stream are declared here too.

#include "platform/core/Object.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace vcl {

class TComponent;
class TReader;
class TStream;
class TWriter;

// The tag that precedes every value in a component stream.
enum class TValueType : uint8_t {
    vaNull,
    vaList,
    vaInt8,
    vaInt16,
    vaInt32,
    vaExtended,
    vaString,
    vaIdent,
    vaFalse,
    vaTrue,
    vaBinary,
    vaSet,
    vaLString,
    vaNil,
    vaCollection,
    vaSingle,
    vaCurrency,
    vaDate,
    vaWString,
    vaInt64,
};

// The flags of a component record's prefix byte.
enum TFilerFlag : uint8_t { ffInherited = 1, ffChildPos = 2, ffInline = 4 };

// A value custom property reads one value and writes one value.
using TReaderProc = std::function<void(TReader& reader)>;
using TWriterProc = std::function<void(TWriter& writer)>;
// A binary custom property reads and writes a block of bytes.
using TStreamProc = std::function<void(TStream& stream)>;

class TFiler : public TObject {
    VCL_CLASS(TFiler, TObject)

    explicit TFiler(TStream& stream) : FStream(stream) {}

    TStream& Stream() const { return FStream; }
    // The root component of the stream being read or written.
    TComponent* Root() const { return FRoot; }
    // The component whose owned components references are named against.
    TComponent* LookupRoot() const { return FLookupRoot; }

    // Declares the custom property Name: the reader consumes a stored value with
    // ReadData; the writer stores one with WriteData when HasData holds.
    virtual void DefineProperty(const QString& name, const TReaderProc& readData, const TWriterProc& writeData,
                                bool hasData) = 0;
    // As DefineProperty, for a property whose value is a block of bytes.
    virtual void DefineBinaryProperty(const QString& name, const TStreamProc& readData,
                                      const TStreamProc& writeData, bool hasData) = 0;

protected:
    void SetRoot(TComponent* root) { FRoot = FLookupRoot = root; }

private:
    TStream& FStream;
    TComponent* FRoot = nullptr;
    TComponent* FLookupRoot = nullptr;
};

} // namespace vcl
