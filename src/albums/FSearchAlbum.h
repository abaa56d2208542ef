#pragma once
// TfrmSearchAlbum: a keyword (with its history) and a vague or strict mode; "検索" hands
// the dialog to OnSearch, which looks and sets Found. A search that found nothing says so
// and leaves the dialog open for another keyword.

#include "platform/ui/Form.h"

#include <functional>

class THistoryManager;

namespace vcl {
class TBitBtn;
class TComboBox;
class TProgressBar;
class TRadioButton;
} // namespace vcl

class TfrmSearchAlbum : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmSearchAlbum, vcl::TForm)

    explicit TfrmSearchAlbum(vcl::TComponent* owner);

    QString Keyword() const;
    bool Strict() const;
    vcl::TProgressBar* ProgressBar() const { return pbSearch; }
    bool Found = false;
    std::function<void(TfrmSearchAlbum& dialog)> OnSearch;

    vcl::TComboBox* cmbKeyword = nullptr;
    vcl::TRadioButton* rbVague = nullptr;
    vcl::TRadioButton* rbStrict = nullptr;
    vcl::TBitBtn* btnSearch = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;
    vcl::TProgressBar* pbSearch = nullptr;
    THistoryManager* FindHistory = nullptr;

private:
    void FormCreate();
    void LoadHistory();
    void SearchClick();
};
