#pragma once
// The catalogues the program reads are CP932 text with CR LF line ends; their sources
// are UTF-8. A line that CP932 cannot hold fails, naming its source line.

#include <QString>

class TSourceText;

// Writes Source's lines to the file Destination (its folder is made).
void WriteCatalogue(const TSourceText& source, const QString& destination);
