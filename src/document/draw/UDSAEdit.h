#pragma once
// The standard editing commands: copy, cut, clear and paste of draw objects through the
// clipboard under the registered object-list format, and undo and redo of the history.
// They also serve the focused edit box or editable combo box with its own text
// operations.

#include "document/draw/UDSAStandard.h"

#include <cstdint>

namespace vcl {
class TEditText;
}

// The text operations of Target when it is an edit box or an editable combo box; else null.
vcl::TEditText* EditTextOf(vcl::TObject* target);

class TStandardEditDSA : public TStandardDSA {
    VCL_CLASS(TStandardEditDSA, TStandardDSA)

    // ClipboardFormat "$(AppName)", registered at once.
    explicit TStandardEditDSA(vcl::TComponent* owner);

    // An edit box, an editable combo box or a draw site.
    bool HandlesTarget(vcl::TObject* target) override;
    // For a text: Enabled := something is selected; for a site the inherited rule.
    void UpdateTarget(vcl::TObject* target) override;
    // For a text EditText, for a site the inherited execution.
    void ExecuteTarget(vcl::TObject* target) override;
    // Registers the expanded format name again.
    void Loaded() override;

    const QString& ClipboardFormat() const { return FClipboardFormat; }
    // A different name is stored, expanded and registered.
    void SetClipboardFormat(const QString& value);
    // The registered number of the expanded ClipboardFormat.
    uint16_t ClipboardFormatNumber() const { return FFormat; }

protected:
    // The command on a text.
    virtual void EditText(vcl::TEditText& text) = 0;

private:
    void RegisterFormat();

    QString FClipboardFormat;
    uint16_t FFormat = 0;
};

class TDSACopy : public TStandardEditDSA {
    VCL_CLASS(TDSACopy, TStandardEditDSA)

    using TStandardEditDSA::TStandardEditDSA;
    // The listed objects to the clipboard.
    void ExecuteFirst(TDrawSite* site) override;

protected:
    void EditText(vcl::TEditText& text) override;
};

class TDSACut : public TDSACopy {
    VCL_CLASS(TDSACut, TDSACopy)

    explicit TDSACut(vcl::TComponent* owner);
    // The object announces its change and leaves the site; its deletion step keeps it.
    void EachObject(TDrawSite* site, TDrawObject* obj) override;

protected:
    void EditText(vcl::TEditText& text) override;
};

class TDSAClear : public TStandardEditDSA {
    VCL_CLASS(TDSAClear, TStandardEditDSA)

    explicit TDSAClear(vcl::TComponent* owner);
    void EachObject(TDrawSite* site, TDrawObject* obj) override;

protected:
    void EditText(vcl::TEditText& text) override;
};

// Pastes the clipboard's object list onto the site, bottom-most first, selected and kept
// inside the site; without one, the designers create a text or picture object from the
// clipboard's text or picture.
class TDSAPaste : public TStandardEditDSA {
    VCL_CLASS(TDSAPaste, TStandardEditDSA)

    explicit TDSAPaste(vcl::TComponent* owner);
    // Frees the pasted objects that never reached a site.
    ~TDSAPaste() override;

    // For a text: Enabled := the clipboard holds text; for a site: it holds the object
    // list, a picture or text.
    void UpdateTarget(vcl::TObject* target) override;
    // The inherited execution; afterwards the pasted objects the site did not take are
    // freed and the list is emptied.
    void ExecuteTarget(vcl::TObject* target) override;
    void MakeList(TDrawSite* site) override;
    // Deselects every object of the site.
    void ExecuteFirst(TDrawSite* site) override;
    // The site owns the object, places and selects it.
    void EachObject(TDrawSite* site, TDrawObject* obj) override;

protected:
    void EditText(vcl::TEditText& text) override;

private:
    // The first text or picture format on the clipboard becomes an object made by the designers.
    void CreateFromClipboard(TDrawSite* site);
    void FreeUnplaced();
};

// Undoes the last step of the history, or of the focused text.
class TDSAUndo : public TStandardDSA {
    VCL_CLASS(TDSAUndo, TStandardDSA)

    using TStandardDSA::TStandardDSA;
    bool HandlesTarget(vcl::TObject* target) override;
    void UpdateTarget(vcl::TObject* target) override;
    void ExecuteTarget(vcl::TObject* target) override;
};

// Redoes the next step of the history; texts have none.
class TDSARedo : public TStandardDSA {
    VCL_CLASS(TDSARedo, TStandardDSA)

    using TStandardDSA::TStandardDSA;
    bool HandlesTarget(vcl::TObject* target) override;
    void UpdateTarget(vcl::TObject* target) override;
    void ExecuteTarget(vcl::TObject* target) override;
};
