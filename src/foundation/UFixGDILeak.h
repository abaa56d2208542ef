#pragma once
// The font-leak fix of the device contexts in scaled mapping modes.

// Installs the fix where the platform needs it: only Windows 95 leaked the fonts, and the
// platform is the NT family, so there is nothing to install.
void InstallFontLeakFix();
