#pragma once
// The hidden switch that unlocks the extended paper functions ("用紙選択機能の拡張") of the
// paper dialogs; the main window toggles it. It starts off on every run and is not stored.

extern bool AdvancedPaperMode;
