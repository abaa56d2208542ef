#pragma once
// The material tests' program folder: an application frame whose program folder is a
// scratch folder, with no disc to search and no settings folder, and files made in it.

#include "foundation/UAppFrame.h"

#include "support/ApplicationFixture.h"

#include <QTemporaryDir>

#include <memory>

class MaterialFolderFixture : public ApplicationFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // Makes the file (path relative to the program folder, "\" separated) with Text in CP932.
    void MakeFile(const QString& relativePath, const QByteArray& text = {}) const;
    // The system path of a file of the program folder.
    QString ProgramFile(const QString& relativePath) const;

    QTemporaryDir Folder;
    std::unique_ptr<TAppFrame> Frame;
};
