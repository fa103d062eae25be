// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/stacking.h"
#include "app/windowlayout.h"

#include <span>

namespace zarnavia {

struct DropVerdict
{
    bool accepted;
    const StackedControl
        *under; // the topmost control under the point; nullptr over the bare board or outside
};

// Which control takes a drop at `point` (client twips), given the tokens' current rectangles in the order
// of kTokens. Buttons and tokens refuse it, and so does anything outside the client area; the window's
// surface takes it, squares and panels included, since they take no input.
DropVerdict dropVerdict(TwipPoint point, std::span<const TwipRect, kTokens.size()> tokens);

} // namespace zarnavia
