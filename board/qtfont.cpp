#include "board/qtfont.h"

namespace zarnavia {

QFont serifFont(const char *family, bool bold, int pixelSize)
{
    QFont font(QString::fromUtf8(family));
    font.setStyleHint(QFont::Serif);
    font.setBold(bold);
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace zarnavia
