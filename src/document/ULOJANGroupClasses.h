#pragma once
// Makes the JAN code object and the group known to component streams by their stored names.
void RegisterJANCodeAndGroupClasses();
