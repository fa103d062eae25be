#pragma once

#include <QtGui/QFont>

namespace zarnavia {

// A font of `family` that can show Cyrillic, with a serif fallback when the family is missing or lacks it.
QFont serifFont(const char *family, bool bold, int pixelSize);

} // namespace zarnavia
