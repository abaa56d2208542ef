#pragma once
// The paper database as the paper dialogs show it: one entry per paper with its maker, group
// and genre, one ascending index list per genre, a genre of recently used papers, and the
// maker and group filter lists in the database's master order.

#include "printing/UArrayData.h"

#include "platform/core/StringList.h"

#include <QString>

#include <memory>
#include <vector>

class TPapers;

struct TPaperInfoUI {
    bool Filled = false;
    int PaperIndex = -1;
    QString PaperName;
    // The maker of the paper's "ExtraInfos" record, "未設定" without one.
    QString Maker;
    QString Group;
    // Negative: the paper is in no genre list.
    int Genre = -1;
    bool RecentlyUsed = false;
};

// S, or "未設定" when S is empty.
QString TextOrNotSet(const QString& s);

class TPapersUI {
public:
    // Papers is not owned.
    explicit TPapersUI(TPapers* papers);
    ~TPapersUI();
    TPapersUI(const TPapersUI&) = delete;
    TPapersUI& operator=(const TPapersUI&) = delete;

    // The genre of every editable paper, and of a read-only paper whose group has no genre.
    void SetDefaultGenres(int userGenre, int defaultGenre);
    // Copies both lists and builds the entries and genre lists. GenreInfo holds
    // "group=genre name" lines.
    void SetGenres(const vcl::TStrings& genreNames, const vcl::TStrings& genreInfo);
    // The named papers (those the database has) are listed in Genre, ascending by index.
    void SetHistory(const vcl::TStrings& names, int genre);
    // Builds everything anew after the database changed.
    void Rebuild();

    bool HasGenres() const { return !FGenreArrays.empty(); }
    int HistoryGenre() const { return FHistoryGenre; }
    int GetPaperCount() const { return static_cast<int>(FEntries.size()); }
    TPaperInfoUI* GetPaperInfo(int i);
    // 0 for a genre without list (negative ones included).
    int GetGenrePaperCount(int genre);
    TPaperInfoUI* GetGenrePaper(int genre, int i);
    // The genre the "GenreInfo" line of Group names (-1 when that is no genre), the default
    // genre without line or with an empty one.
    int GetGenreOfGroup(const QString& group) const;

    // The whole database's makers (groups): the master list, then the others in paper order.
    // LeadingText, when given, goes first; MovedItem, when given, last.
    void GetAllMakers(vcl::TStrings& list, const QString& leadingText, const QString& movedItem = {});
    void GetAllGroups(vcl::TStrings& list, const QString& leadingText, const QString& movedItem = {});
    // The makers (groups) of the papers in Genre, in master order; a negative genre has none.
    void GetMakerList(vcl::TStrings& list, const QString& leadingText, int genre, const QString& movedItem = {});
    void GetGroupList(vcl::TStrings& list, const QString& leadingText, int genre, const QString& movedItem = {});

private:
    enum class TNameKind { Maker, Group };

    void Clear();
    void BuildLists();
    void ApplyHistory();
    void FillPaperInfo(TPaperInfoUI& entry, int i) const;
    // The array of Genre, made (with those below it) when missing.
    TIntArray& GenreArray(int genre);
    bool IsInGenre(const TPaperInfoUI& entry, int genre) const;
    const vcl::TStringList& GetNames(TNameKind kind);
    void GetGenreNames(TNameKind kind, vcl::TStrings& list, const QString& leadingText, int genre,
                       const QString& movedItem);

    TPapers* FPapers;
    std::vector<std::unique_ptr<TPaperInfoUI>> FEntries;
    std::vector<std::unique_ptr<TIntArray>> FGenreArrays;
    vcl::TStringList FGenreNames;
    vcl::TStringList FGroupGenreMap;
    vcl::TStringList FHistoryNames;
    int FHistoryGenre = -1;
    int FUserGenre = 0;
    int FDefaultGenre = -1;
    vcl::TStringList FMakerCache;
    vcl::TStringList FGroupCache;
};
