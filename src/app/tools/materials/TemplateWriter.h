#pragma once
// Writes the templates of the designs: for every design and purpose the label document
// "Data/Template/<purpose>/<design file>" with one sheet per paper of the purpose
// (TemplatePapers.h), its face laid out from the design's layout scaled to the face,
// its previews made.

class QDir;
class TSourceText;

void WriteTemplates(const TSourceText& designs, const QDir& program);
