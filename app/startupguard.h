// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace zarnavia {

// While the toolkit starts, its messages are held back, and a fatal one, which would abort the program,
// ends it instead with one plain line and status 1. Once the start is over, the messages held back go out
// as the toolkit would have written them, and later ones go out at once.
class StartupGuard
{
public:
    StartupGuard();
    ~StartupGuard();
    StartupGuard(const StartupGuard &) = delete;
    StartupGuard &operator=(const StartupGuard &) = delete;

    // The start is over: passes the held messages on and stops holding them. Also done on destruction.
    void release();
};

} // namespace zarnavia
