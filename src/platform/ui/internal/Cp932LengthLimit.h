#pragma once
// A validator that refuses input longer than a number of CP932 bytes, the unit in which
// the class library's edit boxes limit their text.

#include <QValidator>

class QLineEdit;

namespace vcl {

class TCp932LengthLimit : public QValidator {
public:
    TCp932LengthLimit(int maxBytes, QObject* parent) : QValidator(parent), FMaxBytes(maxBytes) {}

    State validate(QString& input, int& pos) const override;
    // Cuts the text to the limit, never inside a character.
    void fixup(QString& input) const override;

private:
    int FMaxBytes;
};

// Limits what the user types into Edit to MaxBytes CP932 bytes (0: no limit); the
// validator belongs to the edit.
void SetCp932Limit(QLineEdit& edit, int maxBytes);

} // namespace vcl
