#pragma once
// What the fuzz programs share: the input as bytes and as a memory stream, running a
// step whose refusals of the input are expected, the skip of inputs that declare
// pictures too large to convert within a run's time limit, and a GUI application on
// the offscreen platform for the programs that draw text.

#include "platform/core/MemoryStream.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace fuzz {

QByteArray InputBytes(const uint8_t* data, size_t size);

// Stream holding the input (or Bytes), positioned at its start.
void LoadInput(vcl::TMemoryStream& stream, const uint8_t* data, size_t size);
void LoadInput(vcl::TMemoryStream& stream, const QByteArray& bytes);

// The bytes a memory stream holds.
QByteArray BytesOf(vcl::TMemoryStream& stream);

// Writes the input as the file Name of the program's scratch folder (made on first use,
// removed at exit) and answers its path in the system's form, for readers that take files.
QString WriteInputFile(const uint8_t* data, size_t size, const QString& name);
// The scratch folder's path in the system's form, with a trailing backslash.
QString ScratchFolder();

// Stops the program when a property every input must keep does not hold.
void Require(bool holds);

// Runs Step; an exception of one of the classes Refused is the step refusing the
// input and ends it quietly. Any other exception escapes and is a finding.
template <class Refused, class... MoreRefused, class Step>
void Refusable(Step&& step)
{
    try {
        if constexpr (sizeof...(MoreRefused) == 0)
            step();
        else
            Refusable<MoreRefused...>(step);
    } catch (const Refused&) {
    }
}

// Whether Width x Height pixels are more than a run converts within its time limit
// under the sanitizers (about a megapixel). The readers' own bounds are the unit
// tests' concern; the fuzz programs look for faults.
bool IsHugePicture(uint64_t width, uint64_t height);

// Whether a BMP info header at Offset declares a huge picture.
bool DeclaresHugeBitmap(const uint8_t* data, size_t size, size_t offset);

// Creates the GUI application that text output needs, on the offscreen platform.
// Called from LLVMFuzzerInitialize.
void StartGuiApplication(int* argc, char*** argv);
// The same with widgets, for the programs that render through forms (face previews).
void StartWidgetApplication(int* argc, char*** argv);

} // namespace fuzz
