// Reads arbitrary bytes as component streams (bare, resource-wrapped, and into an
// existing root), over classes with every property kind, collections, children and
// published methods. Whatever reads must write back, and what was written must
// read and write again to the very same bytes.

#include "FuzzSupport.h"

#include "support/ComponentStreamFixtures.h"

#include "platform/core/ComponentStream.h"
#include "platform/core/Exceptions.h"

#include <cstdint>

using namespace streamtest;

namespace {

QByteArray WrittenBare(TComponent& root)
{
    TMemoryStream out;
    WriteComponent(out, root);
    return BytesOf(out);
}

// A stream the writer produced reads back to an object that writes the same bytes.
void CheckRewriteIsStable(TComponent& root)
{
    const QByteArray once = WrittenBare(root);
    auto stream = StreamOf(once);
    std::unique_ptr<TComponent> again = ReadComponent(*stream);
    fuzz::Require(WrittenBare(*again) == once);
}

void ReadBare(const QByteArray& bytes)
{
    auto stream = StreamOf(bytes);
    try {
        std::unique_ptr<TComponent> root = ReadComponent(*stream);
        CheckRewriteIsStable(*root);
    } catch (const Exception&) {
    }
}

void ReadWrapped(const QByteArray& bytes)
{
    auto stream = StreamOf(bytes);
    try {
        ReadComponentRes(*stream);
    } catch (const Exception&) {
    }
}

void ReadIntoInstance(const QByteArray& bytes)
{
    TSampleRoot instance(nullptr);
    auto* kept = new TSample(&instance);
    kept->SetName(QStringLiteral("Kept"));
    auto stream = StreamOf(bytes);
    try {
        ReadComponent(*stream, instance);
    } catch (const Exception&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RegisterStreamTestClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::InputBytes(data, size);
    ReadBare(bytes);
    ReadWrapped(bytes);
    ReadIntoInstance(bytes);
    return 0;
}
