#pragma once
// What the explorer's template pane and the template dialog's page share over the template
// catalogue: the captions of a group's entries, finding the group and entry of a template
// face, and the search by material ID.

#include <QString>

#include <functional>
#include <memory>

class TFaceInfo;
class TImageIDList;
class TStringHolder;
class TTemplateGroup;
class TTemplateList;
class TfrmImageBrowser;
struct TTemplateInfo;

namespace vcl {
class TComponent;
class TStrings;
} // namespace vcl

// The catalogue's resource name, "Data\Template\Template.dat".
extern const QString TemplateCatalogueFile;
// The catalogue's material-ID list where the material locator finds it; null elsewhere.
std::unique_ptr<TImageIDList> OpenTemplateIDList();
// The lines shown while the catalogue is not found, their macros expanded.
void AddCatalogueMissingLines(vcl::TStrings& lines);
// The holder shDataNothing of the lines shown when the face's purpose has no group.
TStringHolder* AddDataNothingHolder(vcl::TComponent* owner);

// Fills the browser with the entries' material IDs as captions (an entry without one gets an
// empty caption) when IDs knows any of them, else with numbered captions. True for IDs.
bool FillTemplateCaptions(TfrmImageBrowser& browser, const TTemplateList& templates, TImageIDList* ids);

struct TTemplatePlace {
    int Group = -1;
    int Entry = -1;
};

// The first of the Count groups of the catalogue's section whose folder holds Info's file,
// and the position of Info's sheet and face among that folder's entries fitting Filter
// (file names compared in lower case, without folder); Group -1 when none holds the file,
// Entry -1 when the face is not among them.
TTemplatePlace FindTemplatePlace(const TTemplateGroup& group, int count, const TTemplateInfo& info,
                                 const TFaceInfo* filter);

// The ID search: an unknown ID and a template Select refuses (false) are reported naming the
// ID; a known template whose file is not located is ignored.
void SearchTemplateID(TImageIDList* ids, const QString& id, const std::function<bool(const TTemplateInfo&)>& select);
