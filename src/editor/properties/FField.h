#pragma once
// TfrmField ("クリエーター情報の設定"): edits the user's creator information, a Japanese
// and an English record of eleven fields, on two pages. It works on copies of the
// records; OK hands the copies back and writes them into the product database.

#include "platform/ui/Form.h"

#include <memory>
#include <vector>

class TProductInfo;
class TTabbedPanel;

namespace vcl {
class TBitBtn;
class TEdit;
class TNotebook;
class TPanel;
} // namespace vcl

class TfrmField : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmField, vcl::TForm)

    explicit TfrmField(vcl::TComponent* owner);
    ~TfrmField() override;

    // The copies take the Japanese and the English record (items and GUID) and the
    // pages show them. The product record is not used.
    void SetInfos(const TProductInfo* product, const TProductInfo& japanese, const TProductInfo& english);
    // The records take the copies and are written into the product database.
    void StoreInfos(TProductInfo* product, TProductInfo& japanese, TProductInfo& english);

    TTabbedPanel* TabbedPanel1 = nullptr;
    vcl::TNotebook* Notebook1 = nullptr;
    vcl::TPanel* pnlJapanese = nullptr;
    vcl::TPanel* pnlEnglish = nullptr;
    vcl::TBitBtn* btnOk = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;
    vcl::TBitBtn* btnHelp = nullptr;
    // The edits of each page in field order (Tags 0..10 and 20..30).
    std::vector<vcl::TEdit*> JapaneseEdits;
    std::vector<vcl::TEdit*> EnglishEdits;

private:
    void CancelClick();
    bool AnyModified() const;
    // The typed fields into the copies.
    void StorePanels();

    std::unique_ptr<TProductInfo> FJapanese;
    std::unique_ptr<TProductInfo> FEnglish;
};
