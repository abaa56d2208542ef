#pragma once
// Reading back, as the class a test expects, the component it wrote to a stream.

#include "support/ComponentStreamFixtures.h"

#include "platform/core/ComponentStream.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <memory>

namespace streamtest {

// The component read from Bytes, a component stream, as class T; a failure of the test and
// null when it is of another class.
template <class T>
std::unique_ptr<T> ReadBackAs(const QByteArray& bytes)
{
    const auto stream = StreamOf(bytes);
    std::unique_ptr<vcl::TComponent> read = vcl::ReadComponent(*stream);
    auto* obj = dynamic_cast<T*>(read.get());
    EXPECT_NE(obj, nullptr) << "read a " << (read ? read->ClassName().toStdString() : std::string("null"));
    if (obj)
        read.release();
    return std::unique_ptr<T>(obj);
}

} // namespace streamtest
