#pragma once
// TWizardInfo: the design wizard's catalogue, the ini file "Data\Template\Wizard.dat" (its
// genres, template folders and template sets), and a store in which the wizard's pages
// leave choices for the pages after them.
//
// The first key of section "ジャンル" names the main genre; that genre's section lists the
// sub-genres, each with a comma list of pairs: purpose ID, template folder. A folder is
// located as a material file ("Data\Template\<folder>\*.*") and listed as the located
// folder with its trailing backslash, or empty when it is nowhere.

#include "platform/core/Persistent.h"
#include "platform/core/StringList.h"
#include "platform/text/IniFiles.h"

#include <memory>

class TWizardInfo : public vcl::TPersistent {
    VCL_CLASS(TWizardInfo, vcl::TPersistent)

    // Over the located Wizard.dat (no prompt), or none.
    TWizardInfo();
    // Over File (null: none); tests and the fuzz program give their own.
    explicit TWizardInfo(std::unique_ptr<vcl::TMemIniFile> file);
    ~TWizardInfo() override;

    // Whether the catalogue names a main genre.
    bool IsAvailable() const { return FMainGenres.Count() > 0; }
    // "MainGenre", "SubGenre", "Purpose" or "Folder" (any case); null for any other name.
    // Purpose N belongs to folder N; a sub-genre outside the list has neither.
    vcl::TStringList* GetList(const QString& name);
    int SubIndex() const { return FSubIndex; }
    // Empties the sub-genre, purpose and folder lists, which are read again when asked for.
    void SetSubIndex(int index);
    vcl::TMemIniFile& Selections() { return FSelections; }
    // Null without Wizard.dat.
    vcl::TMemIniFile* WizardFile() const { return FWizardFile.get(); }

private:
    QString MainGenre() const;
    void ReadPurposes();

    vcl::TMemIniFile FSelections;
    std::unique_ptr<vcl::TMemIniFile> FWizardFile;
    vcl::TStringList FMainGenres;
    int FMainIndex = 0;
    int FSubIndex = 0;
    vcl::TStringList FSubGenres;
    vcl::TStringList FPurposes;
    vcl::TStringList FFolders;
    bool FPurposesRead = false;
};
