#pragma once
// Message boxes answered from a test's script: every message shown is recorded, and each must
// be the next one the script expects, whose answer it gives. A message the script does not
// expect fails the test and answers Cancel. Install the handler as the frame's OnMessageBox.

#include "platform/ui/Form.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <deque>
#include <utility>

using TMessageScript = std::deque<std::pair<QString, vcl::TModalResult>>;

inline auto ScriptedMessageBoxes(QStringList& shown, TMessageScript& script)
{
    return [&shown, &script](const QString& message, const auto& /*buttons*/, int, int) -> vcl::TModalResult {
        shown << message;
        if (script.empty()) {
            ADD_FAILURE() << "unexpected message: " << message.toStdString();
            return vcl::mrCancel;
        }
        const auto [expected, result] = script.front();
        script.pop_front();
        EXPECT_EQ(message, expected);
        return result;
    };
}
