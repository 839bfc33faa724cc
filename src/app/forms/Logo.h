#pragma once
// Logo pictures from the program folder (or the share folder of an installed program,
// see ProgramFiles.h): "OEMlogo.jpg", or the maker's "KLlogo.wmf". Names are matched
// without regard to letter case, as on the system the files come from.
// A picture that cannot be read (a metafile has no reader here) counts as missing.

#include <QPixmap>
#include <QString>

class QLabel;

QPixmap LoadPicture(const QString& folder, const QString& name);
// The OEM logo, or the maker's logo when there is no readable OEM logo.
QPixmap LoadLogo(const QString& folder);

// Puts the picture into the image so it fills `box` as the logo fitting rule says
// (shrink to the box keeping the aspect ratio, centre it, stretch on). A null picture
// leaves the image empty at the box.
void FitLogoInto(QLabel* image, const QRect& box, const QPixmap& picture);
