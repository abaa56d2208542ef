#pragma once
// The program's purpose validator: the purposes "MO" and "FD" became "MOSquare", and
// "CDCase" became "CDCaseTray"; lists lose the old identifiers. The start-up data
// module installs it for the whole run.

#include "document/faces/UPurpose.h"

class TVextraPurposeValidator : public TPurposeValidator {
public:
    // True for "MO", "FD" and "CDCase" (exact case).
    bool IsObsolete(const QString& id) override;
    void TranslateID(const QString& id, QString& result) override;
    // Removes the obsolete items, from the last to the first.
    void ValidateList(TPurposeList& list) override;
};
