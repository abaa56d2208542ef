#pragma once
// The templates' entries. TTemplateInfo: a face of a stored document chosen as a template
// or as a document to open: the file, its sheet and its face.

#include <QString>

struct TTemplateInfo {
    QString FileName;
    int SheetNo = 0;
    int FaceNo = 0;
};
