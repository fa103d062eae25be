/*
 * Centres a window across the screen, with a third of the spare height above it.
 */
#include "app/windowstartposition.h"

namespace zarnavia {

StartPosition windowStartPosition(float screenWidth, float screenHeight, float outerWidth, float outerHeight)
{
    return {(screenWidth - outerWidth) / 2.0f, (screenHeight - outerHeight) / 3.0f};
}

} // namespace zarnavia
