// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;

namespace zarnavia {

// Loads Qt's own Russian translation, when it is installed, so that the toolkit's dialogs speak Russian.
void installToolkitTranslation(QCoreApplication &application);

} // namespace zarnavia
