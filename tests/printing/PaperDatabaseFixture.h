#pragma once
// A paper database in a scratch folder for the paper dialogs' tests: matrix papers of a
// name, group, maker and face layout, read-only or the user's, and the "GlobalInfo" texts.

#include "document/papers/UPapers.h"

#include "platform/core/StringList.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

struct TTestPaper {
    QString Name;
    QString Group;
    QString Maker; // empty: no "ExtraInfos" record
    bool ReadOnly = true;
    int Columns = 1;
    int Rows = 1;
};

class TPaperDatabaseFixture {
public:
    TPaperDatabaseFixture();
    ~TPaperDatabaseFixture();

    TPapersV2& Papers() { return *FPapers; }
    void Add(const TTestPaper& paper);
    // Replaces the "GlobalInfo" text Name by Lines.
    void SetGlobalInfo(const QString& name, const QStringList& lines);
    // Master lists of makers and groups.
    void SetMasterLists(const QStringList& makers, const QStringList& groups);

private:
    QTemporaryDir FFolder;
    std::unique_ptr<TPapersV2> FPapers;
};

// The texts of a string list, and a string list of texts.
QStringList LinesOf(const vcl::TStrings& strings);
std::unique_ptr<vcl::TStringList> StringListOf(const QStringList& lines);
