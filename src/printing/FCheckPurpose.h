#pragma once
// TfrmCheckPurpose ("使用用途IDのチェック"): lists every face purpose of the database's papers
// that the database's purpose list does not define, as "paper:[ID]". "中断" stops a running
// check (the check lets events through at every paper).

#include "platform/core/StringList.h"
#include "platform/ui/Form.h"

class TPapersV2;

namespace vcl {
class TBitBtn;
class TLabel;
class TMemo;
class TProgressBar;
} // namespace vcl

class TfrmCheckPurpose : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmCheckPurpose, vcl::TForm)

    explicit TfrmCheckPurpose(vcl::TComponent* owner);

    // Remembers the database (not owned) and the IDs of its purpose list.
    void SetDatabase(TPapersV2* papers);
    // "チェック".
    void Check();

    vcl::TLabel* lblInfo = nullptr;
    vcl::TMemo* Memo1 = nullptr;
    vcl::TProgressBar* ProgressBar1 = nullptr;
    vcl::TBitBtn* btnCheck = nullptr;
    vcl::TBitBtn* btnAbort = nullptr;
    vcl::TBitBtn* btnClose = nullptr;

private:
    void CheckID(const QString& paperName, const QString& id);

    TPapersV2* FPapers = nullptr;
    vcl::TStringList FIDs;
    bool FAbort = false;
};
