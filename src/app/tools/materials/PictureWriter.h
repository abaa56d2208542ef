#pragma once
// Paints the drawings of a picture source and writes each picture below the program
// folder: ".bmp" as a 24-bit bitmap, ".jpg" as JPEG. soft=R blurs the picture with the
// imaging layer's Gaussian of radius R (the soft-edged variants).

#include <QString>

class QDir;
class TSourceText;

void WritePictures(const TSourceText& source, const QDir& program);
