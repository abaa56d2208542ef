/*
 * Connects an ID box and its search button, either of which may be missing.
 */
#include "materials/IDSearchControls.h"

#include "platform/ui/BitBtn.h"
#include "platform/ui/Edit.h"

void WireIDSearchControls(vcl::TBitBtn* button, vcl::TEdit* edit, std::function<void()> search)
{
    if (button)
        button->OnClick = [search = std::move(search)](vcl::TObject*) { search(); };
    if (edit)
        edit->OnChange = [button, edit](vcl::TObject*) {
            // Evaluated only when the text changes, so the button's initial state is the caller's
            // to set.
            if (button)
                button->setEnabled(edit->Text().size() == 4);
        };
}
